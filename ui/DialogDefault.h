#pragma once
#include "platform/Component.h"

namespace platform {
class Element;
}
class DialogDefaultColors;

// On a dialog's secondary button: the scheme gives it the quiet look.
class DialogButtonQuiet : public platform::Component {};

// Styles a dialog body in the shared scheme once, when the body is first
// shown, and draws its background at half size in landscape (of a layout
// that turns with the screen; the game's portrait picture is letter-boxed
// in a landscape window and keeps its dialogs whole).
class DialogDefault : public platform::Component {
 public:
  bool isDefaultColours = true;
  bool isAutoScale = false;  // follow the device's rotation on every frame
  DialogDefaultColors* dialogsColors = nullptr;
  platform::Element* imageBackground = nullptr;

  void awake() override;
  void update() override;
  void setScale();

 private:
  void applyColours();
  void scaleTo(float s);
};
