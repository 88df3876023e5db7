/*
 * Runs a button's click listeners and derives its colour from its flags. The pointer callbacks set
 * the flags, state() ranks them, and tint() turns the result into a colour from the block. Nothing
 * is cached, so a changed flag shows at the next call.
 */
#include "platform/Button.h"

#include "platform/Element.h"
#include "platform/Image.h"

namespace platform {

void Button::click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // A listener may change the list (or the screen); run a copy.
  auto copy = listeners_;
  for (auto& fn : copy)
    if (fn) fn();
}

Button::State Button::state() const {
  // The order is the priority: a disabled button stays Disabled even while pressed.
  if (!interactable_) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  if (selected) return State::Selected;
  return State::Normal;
}

Color Button::tint() const {
  switch (state()) {
    case State::Disabled: return colors.disabled;
    case State::Pressed: return colors.pressed;
    case State::Highlighted: return colors.highlighted;
    case State::Selected: return colors.selected;
    default: return colors.normal;
  }
}

Image* Button::targetGraphic() const { return target ? target : getComponent<Image>(); }

}  // namespace platform
