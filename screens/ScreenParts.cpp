#include "screens/ScreenParts.h"

#include <algorithm>

#include "modes/Timer.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

void KeyShortcuts::update() {
  auto& engine = platform::Engine::current();
  if (engine.focusedField()) return;  // typing goes to the field
  for (auto& [key, button] : bindings_) {
    if (engine.wasKeyPressed(key) && button->interactable() && button->isActiveAndEnabled()) {
      button->click();
      return;
    }
  }
}

void QuestionClock::update() {
  if (!timer) return;
  if (bar) {
    float left = timer->timeSeconds > 0 ? std::max(0.0f, timer->seconds) / static_cast<float>(timer->timeSeconds) : 0;
    bar->setFillAmount(left);
    // From calm to urgent as the time drains.
    bar->color = left > 0.33f ? platform::Color::rgba(0x41, 0xB2, 0x38) : platform::Color::rgba(0xFF, 0x45, 0x45);
  }
  if (!fired_ && timer->isTimeFinish && !(answered && answered())) {
    fired_ = true;
    if (onTimeUp) onTimeUp();
  }
}
