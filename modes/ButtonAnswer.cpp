/*
 * Switches one answer button between its looks and keeps look_ in step with what is drawn. Each
 * look method goes through apply for the background and marks for the signs, then records the
 * look. Whether the button can be pressed is kept by the Button component, apart from the look, so
 * a caller removing an answer must set both; setReset restores both.
 */
#include "modes/ButtonAnswer.h"

#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "questions/StringUtil.h"

platform::Image* ButtonAnswer::image() const { return getComponent<platform::Image>(); }
platform::Button* ButtonAnswer::button() const { return getComponent<platform::Button>(); }

void ButtonAnswer::apply(const platform::Color& color, const std::string& sprite) {
  platform::Image* img = image();
  if (!img) return;
  // Only the property in use is written; the other keeps its value.
  if (isColor) img->color = color;
  else img->sprite = sprite;
}

void ButtonAnswer::marks(bool correct, bool incorrect) {
  if (markCorrect) markCorrect->setActive(correct);
  if (markIncorrect) markIncorrect->setActive(incorrect);
}

void ButtonAnswer::setText(const std::string& t) {
  if (text) text->setText(StringUtil::firtsCapital(t));
}

std::string ButtonAnswer::getText() const { return text ? text->text : std::string(); }

void ButtonAnswer::setCorrect() {
  apply(colorCorrect, spriteCorrect);
  marks(true, false);
  look_ = Look::Correct;
}

void ButtonAnswer::setINCorrect() {
  apply(colorIncorrect, spriteIncorrect);
  marks(false, true);
  look_ = Look::Incorrect;
}

void ButtonAnswer::setValidate() {
  apply(colorValidate, spriteValidate);
  marks(false, false);
  look_ = Look::Validate;
}

void ButtonAnswer::setNormal() {
  // The looks between do not touch the text colour, so this is where a removed answer gets its
  // usual colour back.
  if (text) text->color = textColor;
  apply(colorNormal, spriteNormal);
  marks(false, false);
  look_ = Look::Normal;
}

void ButtonAnswer::setColorInteractable() {
  if (text) text->color = textColorInteractable;
  apply(colorInteractable, spriteInteractable);
  marks(false, false);
  look_ = Look::Removed;
}

void ButtonAnswer::setInteractable(bool b) {
  if (auto* btn = button()) btn->setInteractable(b);
}

bool ButtonAnswer::isInteractable() const {
  auto* btn = button();
  // Without a Button component the answer counts as closed, so AnswerSet neither counts nor
  // removes it.
  return btn && btn->interactable();
}

void ButtonAnswer::setPublic(int num) {
  if (!imagePublic) return;
  // 45 asks for a fill of 0.45 and shows "45%"; -1, passed by setReset, blanks the label.
  imagePublic->setFillAmount(static_cast<float>(num) / 100.0f);
  platform::Label* label = imagePublic->getComponent<platform::Label>();
  if (!label) label = imagePublic->element()->getComponentInChildren<platform::Label>(true);
  if (label) label->setText(num == -1 ? "" : std::to_string(num) + "%");
}

void ButtonAnswer::setReset() {
  setNormal();
  setInteractable(true);
  setPublic(-1);
}
