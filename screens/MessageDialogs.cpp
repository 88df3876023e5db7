// The announcement and rate dialogs of the main screen: their layout, over
// everything else on the screen.
#include <vector>

#include "messages/DialogNotification.h"
#include "messages/DialogRateUs.h"
#include "platform/Engine.h"
#include "platform/KeyShortcuts.h"
#include "ui/Kit.h"
#include "screens/ScreenBuilders.h"
#include "ui/DialogFrame.h"

using namespace platform;

namespace {

// With a picture the card is tall and the message sits under the picture
// and title; without one the card shrinks around the message.
class NotificationLayout : public Component {
 public:
  // notificationDialog() sets these four pointers once the component is added. update() uses them
  // without a null check, so all must be set before its first run.
  Element* card = nullptr;
  Element* subtitle = nullptr;
  Element* message = nullptr;
  Element* buttons = nullptr;
  void update() override {
    // The buttons shown sit side by side in the middle.
    std::vector<Element*> shown;
    // Hidden buttons are left out, so they leave no gap in the row.
    for (auto& b : buttons->children())
      if (b->activeSelf()) shown.push_back(b.get());
    // The count shown is the key: the row is placed again only when it changes, not on each
    // update.
    if (shown.size() != buttonsPlaced_) {
      buttonsPlaced_ = shown.size();
      // Offsets are symmetric around the centre: three buttons land at -290, 0 and 290, two at
      // -145 and 145, one at 0. At 270 wide they keep a gap of 20, and three take 850 of the row's
      // 860. With none shown the loop is skipped, so size() - 1 is not evaluated on zero.
      for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->anchor(0.5f, 0.5f, (static_cast<float>(i) - (shown.size() - 1) / 2.0f) * 290, 0, 270, 120);
    }
    int withPicture = subtitle->activeSelf() ? 1 : 0;
    if (withPicture == placed_) return;
    placed_ = withPicture;
    card->sizeDelta.y = withPicture ? 1050 : 760;
    // The y value is the centre of the box. With the picture the message spans 500 to 730 of a
    // column 850 high (1050 less 200); without it, 80 to 500 of 560.
    if (withPicture) message->anchor(0.5f, 0, 0, 615, 800, 230);
    else message->anchor(0.5f, 0, 0, 290, 800, 420);
  }

 private:
  // -1 matches neither 0 nor 1, so the first update() lays the card out whichever case applies.
  int placed_ = -1;
  size_t buttonsPlaced_ = 0;
};

void notificationDialog(Element* place) {
  ui::DialogParts d = ui::dialogFrame(place, "DialogNotification", 920, 1050);
  d.root->addComponent<DialogNotification>();
  Element* panel = d.background;
  Element* column = panel->addChild("PanelVertical");
  column->stretch(0, 0, 0, 200);
  Element* subtitle = column->addChild("PanelSubtitle");
  subtitle->anchor(0.5f, 0, 0, 290, 820, 500);
  Element* picture = subtitle->addChild("ImageTitleMessage");
  picture->anchor(0.5f, 0, 0, 190, 340, 340);
  auto* img = picture->addComponent<Image>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  Label* title = kit::label(subtitle, "TextTitleMessage", "", 60, kit::palette::accent);
  title->element()->anchor(0.5f, 0, 0, 435, 800, 100);
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 32;
  title->ellipsis = true;
  // A message longer than the card holds is cut with "…" inside it
  // (tools/announcement/make_announcement.py warns before that length).
  Label* message = kit::label(column, "TextMessage", "", 50, kit::palette::text);
  message->bestFit = true;
  message->minFontSize = 26;
  message->ellipsis = true;
  auto* layout = column->addComponent<NotificationLayout>();
  layout->card = panel;
  layout->subtitle = subtitle;
  layout->message = message->element();

  Element* buttons = panel->addChild("Buttons2");
  buttons->anchor(0.5f, 1, 0, -130, 860, 130);
  layout->buttons = buttons;
  // Refuse, second and main buttons, left to right; the dialog labels and hides them.
  for (int i = 0; i < 3; ++i) {
    Button* b = ui::dialogButton(buttons, "Button" + std::to_string(i), "", nullptr,
                                 i == 2 ? ui::DialogButtonRole::Main : ui::DialogButtonRole::Secondary);
    Label* l = kit::label(b->element(), "Text", "", 40, kit::palette::text);
    l->element()->stretch(14, 8, 14, 8);
    l->bold = true;
    l->bestFit = true;
    l->wrap = false;  // a short answer ("No, gracias") reads on one line, a little smaller
    l->minFontSize = 22;
    if (i == 2) platform::bindKey(d.body, Key::Enter, b);  // Enter presses the main button
  }
}

// Unlike the notification card, this one has a fixed layout, so every position is set here once.
void rateDialog(Element* place) {
  ui::DialogParts d = ui::dialogFrame(place, "DialogRateUs", 920, 900);
  auto* rate = d.root->addComponent<DialogRateUs>();
  rate->body = d.body;
  Element* panel = d.background;
  Element* star = panel->addChild("Star");
  star->anchor(0.5f, 0, 0, 170, 200, 200);
  auto* starImage = star->addComponent<Image>(colors::white, "star.svg");
  starImage->preserveAspect = true;
  starImage->raycastTarget = false;
  Label* title = kit::tagLabel(panel, "TextTitle", "valora_titulo", 64, kit::palette::accent);
  title->element()->anchor(0.5f, 0, 0, 345, 820, 110);
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 32;
  Label* message = kit::tagLabel(panel, "TextMessage", "valora_mensaje", 48, kit::palette::text);
  message->element()->anchor(0.5f, 0, 0, 520, 800, 230);
  message->bestFit = true;
  message->minFontSize = 26;
  Element* buttons = panel->addChild("Buttons");
  buttons->anchor(0.5f, 1, 0, -130, 860, 130);
  // Centres at 205 and -205 with a width of 400 leave 10 between the two buttons and fill 810 of
  // the row's 860.
  Button* rateNow = ui::dialogButton(buttons, "ButtonRateNow", "rate_now", nullptr);
  rateNow->element()->anchor(0.5f, 0.5f, 205, 0, 400, 120);
  Button* noThanks = ui::dialogButton(buttons, "ButtonNoThanks", "no_thanks", nullptr, ui::DialogButtonRole::Secondary);
  noThanks->element()->anchor(0.5f, 0.5f, -205, 0, 400, 120);
  platform::bindKey(d.body, Key::Enter, rateNow);
}

}  // namespace

void messageDialogs(Element* place) {
  notificationDialog(place);
  rateDialog(place);
}
