#include "ui/ButtonDropdown.h"

#include "language/TextScript.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Layer.h"
#include "platform/Log.h"
#include "shell/Util.h"
#include "ui/DialogFrame.h"

using namespace platform;

namespace {
Routine startAfter(double seconds, bool& move) {
  co_await wait(seconds);
  move = true;
}
}  // namespace

void ButtonDropdown::awake() {
  struct Entry {
    const char* path;
    const char* tag;
    Button** field;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {"VerticalLayout/ButtonShare", "share", &ButtonShare, [this] { Util::share(this); }},
      {"VerticalLayout/ButtonRate", "rate_now", &ButtonRate, [] { Util::goToRateApp(); }},
      {"VerticalLayout/ButtonSendMail", "send_bug", &ButtonSendMail, [this] { Util::SendEmail(this); }},
      {"VerticalLayout/ButtonMyAPPs", "my_apps", &ButtonMyAPPs, [] { Util::goToMyAPPs(); }},
      {"VerticalLayout/ButtonAbout", "about", &ButtonAbout, [] { ui::openDialog("DialogAbout"); }},
      {"VerticalLayout/ButtonLanguage", "choose_language", &ButtonLanguage,
       [] { ui::openDialog("DialogChangeLanguage"); }},
      {"VerticalLayout/ButtonPrivacy", "privacy_choices", &ButtonPrivacy,
       [this] {
         if (privacyChoices) privacyChoices();
       }},
  };
  for (const Entry& entry : entries) {
    Element* e = element()->find(entry.path);
    Button* b = e ? e->getComponent<Button>() : nullptr;
    *entry.field = b;
    if (!b) continue;  // a menu without this entry
    if (auto* text = e->getComponentInChildren<TextScript>(true)) text->setTagName(entry.tag);
    else Log::error(std::string("Menu button ") + entry.path + " has no TextScript");
    // The panel goes up first, so choosing an entry closes the menu.
    b->addListener([this, action = entry.action] {
      MovePanel();
      action();
    });
  }
  if (auto* layer = getComponent<Layer>()) layer->onBack = [this] { closeMenu(); };
}

void ButtonDropdown::onEnable() { Engine::current().clock().setTimeScale(1); }

void ButtonDropdown::start() {
  isOpen = true;
  if (!panelDropdown) return;
  Vec2 p = panelPosition();
  downPos = {p.x, static_cast<float>(downPosY)};
  upPos = {p.x, static_cast<float>(UpPosY)};
  if (!isMoviment) setPanelPosition({p.x, static_cast<float>(UpPosY)});
  syncLayer();
}

void ButtonDropdown::MovePanel() {
  if (!panelDropdown) return;
  panelDropdown->setActive(true);  // closeMenu() may have hidden it
  if (isOpen && ButtonPrivacy) {
    // Coming down: the privacy entry is there only where consent applies.
    bool applies = privacyApplies && privacyApplies();
    if (ButtonPrivacy->element()->activeSelf() != applies) {
      ButtonPrivacy->element()->setActive(applies);
      if (arrangeEntries) arrangeEntries();
    }
  }
  if (!isMoviment) {
    setPanelPosition(isOpen ? downPos : upPos);
  } else {
    setPanelPosition(isOpen ? upPos : downPos);
    startRoutine(startAfter(delay, move));
  }
  isOpen = !isOpen;
  syncLayer();
}

void ButtonDropdown::closeMenu() {
  if (isOpen || !panelDropdown) return;  // closing a closed menu must not open it
  if (isMoviment) {
    MovePanel();
  } else {
    // Hidden where it is; the next toggle brings it down again.
    panelDropdown->setActive(false);
    isOpen = true;
    syncLayer();
  }
}

void ButtonDropdown::fixedUpdate() {
  if (!move || !panelDropdown) return;
  Vec2 c = panelPosition();
  Vec2 g = isOpen ? upPos : downPos;
  ui::Vec3 p = ui::smoothDamp({c.x, c.y, 0}, {g.x, g.y, 0}, velocity, smoothTime, 500.0f, 1.0f);
  setPanelPosition({p.x, p.y});
  syncLayer();
}

// The panel's anchored position is y down; the menu's positions are y up.
Vec2 ButtonDropdown::panelPosition() const {
  if (!panelDropdown) return {};
  return {panelDropdown->anchoredPosition.x, -panelDropdown->anchoredPosition.y};
}

void ButtonDropdown::setPanelPosition(Vec2 p) {
  if (panelDropdown) panelDropdown->anchoredPosition = {p.x, -p.y};
}

// While the menu is down (or still sliding up) it is drawn over the screen;
// only while down does it take the keys and the panel's presses, and a press
// beside the panel closes it. Sliding up, the menu button still answers (the
// player may want the menu back at once) and every other press goes through.
void ButtonDropdown::syncLayer() {
  bool down = !isOpen;
  bool away = !panelDropdown || !panelDropdown->activeSelf() || panelPosition() == upPos;
  if (auto* layer = getComponent<Layer>()) {
    layer->takesInput = down || !away;
    layer->letsThrough = !down;
    layer->closesOnBack = down;
    layer->setEnabled(down || !away);
  }
  if (panelDropdown) {
    auto* group = panelDropdown->getComponent<CanvasGroup>();
    if (!group) group = panelDropdown->addComponent<CanvasGroup>();
    group->blocksRaycasts = down;
  }
  if (Element* shade = element()->findChild("MenuShade")) shade->setActive(down);
}
