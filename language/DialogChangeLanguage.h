#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Button;
}

// The language chooser, on the body of the dialog "DialogChangeLanguage":
// ten buttons, the current language's tinted; a press switches every label
// on screen at once and the dialog stays open. A language that mayChoose
// refuses is not taken (mayChoose tells the player why).
class DialogChangeLanguage : public platform::Component {
 public:
  platform::Color colorActualLanguage = platform::Color::rgba(0xFF, 0xC8, 0x3D);
  // The language names are drawn in this ink (the buttons are light).
  platform::Color colorNames = platform::Color::rgba(0x1B, 0x1F, 0x3B);
  platform::Button* buttonES = nullptr;
  platform::Button* buttonEN = nullptr;
  platform::Button* buttonFR = nullptr;
  platform::Button* buttonPT = nullptr;
  platform::Button* buttonIT = nullptr;
  platform::Button* buttonDE = nullptr;
  platform::Button* buttonCA = nullptr;
  platform::Button* buttonHU = nullptr;
  platform::Button* buttonRU = nullptr;
  platform::Button* buttonNL = nullptr;
  std::function<bool(const std::string& idioma)> mayChoose;

  void setButtonAction(const std::string& idioma);
  void setButtonsColor();
  void setButtonColor(platform::Button* b, const std::string& idioma);
  platform::Button* getButton(const std::string& path);

  void onEnable() override;

 private:
  platform::Button** slot(int index);
  bool bound_ = false;
};
