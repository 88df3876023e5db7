#include "ui/SideMenu.h"

#include <algorithm>
#include <vector>

#include "platform/KeyShortcuts.h"
#include "platform/Layer.h"
#include "ui/Kit.h"
#include "ui/ButtonDropdown.h"
#include "ui/DialogAbout.h"
#include "ui/DialogFrame.h"

using namespace platform;

namespace ui {

namespace {
constexpr float kPanelWidth = 640, kPanelHeight = 780;
constexpr float kEntryHeight = 82, kEntryGap = 10;
// Where the entries go in the panel: below the menu button when dropped.
constexpr float kEntriesTop = kPanelHeight - 6 * (kEntryHeight + kEntryGap) - 10;
constexpr float kEntriesBottom = kPanelHeight - 10 - kEntryGap;
}  // namespace

ButtonDropdown* sideMenu(Element* canvas) {
  Element* menu = canvas->addChild("Menu");
  menu->stretch();
  // A layer only while it is down or sliding: off, it is part of the screen.
  menu->addComponent<Layer>(LayerKind::Dialog)->setEnabled(false);
  auto* dropdown = menu->addComponent<ButtonDropdown>();
  dropdown->isMoviment = true;

  Element* shade = menu->addChild("MenuShade");
  shade->stretch();
  shade->addComponent<Image>(Color{0.02f, 0.02f, 0.07f, 0.55f});
  shade->addComponent<Button>()->addListener([dropdown] { dropdown->closeMenu(); });
  shade->setActive(false);

  // The panel hangs from the top edge by its bottom: raised, it is all above
  // the screen; dropped, its bottom is 725 below the edge.
  Element* panel = menu->addChild("VerticalLayout");
  panel->anchor(0, 0, 20 + kPanelWidth / 2, -static_cast<float>(dropdown->UpPosY), kPanelWidth, kPanelHeight);
  panel->pivot = {0.5f, 1};
  auto* card = panel->addComponent<Image>(kit::palette::panel);
  card->cornerRadius = 36;
  card->outlineWidth = 3;
  card->outlineColor = Color{1, 1, 1, 0.18f};
  dropdown->panelDropdown = panel;
  const char* entries[][2] = {{"ButtonShare", "share"},       {"ButtonRate", "rate_now"},
                              {"ButtonSendMail", "send_bug"}, {"ButtonMyAPPs", "my_apps"},
                              {"ButtonAbout", "about"},       {"ButtonLanguage", "choose_language"},
                              {"ButtonPrivacy", "privacy_choices"}};
  std::vector<Element*> buttons;
  for (auto& [name, tag] : entries) {
    Button* b = kit::button(panel, name, tag, kit::palette::button, nullptr, 40);
    b->element()->getComponent<Image>()->cornerRadius = 24;
    buttons.push_back(b->element());
  }
  buttons.back()->setActive(false);  // until consent is known to apply
  // The entries shown share the room under the menu button; six have the
  // full height, a seventh makes them a little lower.
  dropdown->arrangeEntries = [buttons] {
    int shown = 0;
    for (Element* e : buttons) shown += e->activeSelf();
    float room = kEntriesBottom - kEntriesTop;
    float h = std::min(kEntryHeight, (room - kEntryGap * static_cast<float>(shown - 1)) / static_cast<float>(shown));
    float y = kEntriesTop + h / 2;
    for (Element* e : buttons) {
      if (!e->activeSelf()) continue;
      e->anchor(0.5f, 0, 0, y, kPanelWidth - 60, h);
      y += h + kEntryGap;
    }
  };
  dropdown->arrangeEntries();

  Button* toggle = kit::iconButton(menu, "ButtonMenu", "menu.svg", kit::palette::panel,
                                   [dropdown] { dropdown->MovePanel(); });
  toggle->element()->anchor(0, 0, 90, 90, 110, 110);
  return dropdown;
}

Element* aboutDialog(Element* holder) {
  DialogParts d = dialogFrame(holder, "DialogAbout", 860, 1000);
  Element* logo = d.background->addChild("ImageAppLogo");
  logo->anchor(0.5f, 0, 0, 190, 260, 260);
  auto* pic = logo->addComponent<Image>(colors::white, "logo.svg");
  pic->preserveAspect = true;
  pic->raycastTarget = false;
  Element* name = d.background->addChild("TextAppName");
  name->anchor(0.5f, 0, 0, 390, 780, 100);
  Label* n = kit::label(name, "Text", "", 68);
  n->bold = true;
  n->bestFit = true;
  n->minFontSize = 36;
  // Each value under a caption in the player's language.
  auto captioned = [&](const char* caption, const char* tag, const char* value, float y) {
    Element* c = d.background->addChild(caption);
    c->anchor(0.5f, 0, 0, y, 780, 56);
    kit::tagLabel(c, "Text", tag, 38);
    Element* v = d.background->addChild(value);
    v->anchor(0.5f, 0, 0, y + 60, 780, 64);
    // Starts empty and carries no tag, unlike the caption.
    kit::label(v, "Text", "", 48)->bold = true;
  };
  captioned("CaptionVersion", "version", "TextVersion", 480);
  captioned("CaptionDeveloped", "desarrollado_por", "TextDeveloped", 630);
  Button* ok = dialogButton(d.background, "ButtonOK", "OK", nullptr);
  ok->element()->anchor(0.5f, 1, 0, -110, 420, 120);
  platform::bindKey(d.body, Key::Enter, ok);  // at a desk, Enter as on the screens
  // Added last, when the named elements above already exist.
  d.body->addComponent<DialogAbout>();
  return d.root;
}

}  // namespace ui
