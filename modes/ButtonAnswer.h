#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Element;
class Image;
class Label;
class Button;
}  // namespace platform

// An answer button and its looks: normal, validate (blinking), correct,
// incorrect and removed by a help; plus the audience bar of a help.
class ButtonAnswer : public platform::Component {
 public:
  platform::Label* text = nullptr;
  bool isColor = true;
  platform::Color colorCorrect, colorIncorrect, colorValidate, colorNormal, colorInteractable;
  std::string spriteCorrect, spriteIncorrect, spriteValidate, spriteNormal, spriteInteractable;
  platform::Color textColor, textColorInteractable;
  platform::Image* imagePublic = nullptr;
  // Right and wrong are not told by colour alone: each look can show a mark.
  platform::Element* markCorrect = nullptr;
  platform::Element* markIncorrect = nullptr;

  void setText(const std::string& t);
  std::string getText() const;
  void setCorrect();
  void setINCorrect();
  void setValidate();
  void setNormal();
  void setColorInteractable();
  void setInteractable(bool b);
  bool isInteractable() const;
  void setPublic(int num);
  void setReset();

  // What the button looks like now (for tests and accessibility tools).
  enum class Look { Normal, Validate, Correct, Incorrect, Removed };
  Look look() const { return look_; }

 private:
  platform::Image* image() const;
  platform::Button* button() const;
  void apply(const platform::Color& color, const std::string& sprite);
  void marks(bool correct, bool incorrect);
  Look look_ = Look::Normal;
};
