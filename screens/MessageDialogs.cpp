// The announcement and rate dialogs of the main screen: their layout, over
// everything else on the screen.
#include "messages/DialogNotification.h"
#include "messages/DialogRateUs.h"
#include "platform/Engine.h"
#include "screens/Kit.h"
#include "screens/ScreenBuilders.h"
#include "ui/DialogFrame.h"

using namespace platform;

namespace {

// Places the message below the picture and title when they show, at the
// top of the panel when they do not.
class NotificationLayout : public Component {
 public:
  Element* subtitle = nullptr;
  Element* message = nullptr;
  void update() override {
    bool withPicture = subtitle->activeSelf();
    if (withPicture == placed_) return;
    placed_ = withPicture;
    message->anchor(0.5f, 0, 0, withPicture ? 760 : 300, 800, withPicture ? 300 : 420);
  }

 private:
  bool placed_ = true;
};

void notificationDialog(Element* place) {
  ui::DialogParts d = ui::dialogFrame(place, "DialogNotification", 920, 1240);
  d.root->addComponent<DialogNotification>();
  Element* panel = d.background;
  Element* column = panel->addChild("PanelVertical");
  column->stretch(0, 0, 0, 200);
  Element* subtitle = column->addChild("PanelSubtitle");
  subtitle->anchor(0.5f, 0, 0, 330, 820, 580);
  Element* picture = subtitle->addChild("ImageTitleMessage");
  picture->anchor(0.5f, 0, 0, 200, 400, 400);
  auto* img = picture->addComponent<Image>();
  img->preserveAspect = true;
  img->raycastTarget = false;
  Label* title = kit::label(subtitle, "TextTitleMessage", "", 60, kit::palette::accent);
  title->element()->anchor(0.5f, 0, 0, 480, 800, 110);
  title->bold = true;
  title->bestFit = true;
  title->minFontSize = 32;
  Label* message = kit::label(column, "TextMessage", "", 50, kit::palette::text);
  message->bestFit = true;
  message->minFontSize = 26;
  auto* layout = column->addComponent<NotificationLayout>();
  layout->subtitle = subtitle;
  layout->message = message->element();

  Element* buttons = panel->addChild("Buttons2");
  buttons->anchor(0.5f, 1, 0, -130, 860, 130);
  // Main, second and refuse buttons; the dialog labels and hides them.
  const float xs[3] = {-290, 0, 290};
  for (int i = 0; i < 3; ++i) {
    Button* b = ui::dialogButton(buttons, "Button" + std::to_string(i), "", nullptr);
    b->element()->anchor(0.5f, 0.5f, xs[i], 0, 270, 120);
    Label* l = kit::label(b->element(), "Text", "", 40, kit::palette::text);
    l->element()->stretch(14, 8, 14, 8);
    l->bold = true;
    l->bestFit = true;
    l->minFontSize = 22;
  }
}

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
  Button* rateNow = ui::dialogButton(buttons, "ButtonRateNow", "rate_now", nullptr);
  rateNow->element()->anchor(0.5f, 0.5f, 205, 0, 400, 120);
  Button* noThanks = ui::dialogButton(buttons, "ButtonNoThanks", "no_thanks", nullptr);
  noThanks->element()->anchor(0.5f, 0.5f, -205, 0, 400, 120);
}

}  // namespace

void messageDialogs(Element* place) {
  notificationDialog(place);
  rateDialog(place);
}
