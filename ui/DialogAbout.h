#pragma once
#include "platform/Component.h"

namespace platform {
class Button;
class Image;
class Label;
}  // namespace platform

// The about dialog (on its body): the game's icon, name, version and maker,
// from the build configuration; OK hides it.
class DialogAbout : public platform::Component {
 public:
  platform::Image* imageAppLogo = nullptr;
  platform::Label* textAppName = nullptr;
  platform::Label* textVersion = nullptr;
  platform::Label* textDeveloped = nullptr;
  platform::Button* buttonOK = nullptr;

  void awake() override;
  void onEnable() override;
};
