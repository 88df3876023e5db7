/*
 * Pressing records the time and update() polls it, so the event fires while the pointer is still
 * down; releasing or leaving first cancels it.
 */
#include "ui/LongPressEventTrigger.h"

#include "platform/Engine.h"

namespace {
float now() { return static_cast<float>(platform::Engine::current().clock().unscaledTime()); }
}  // namespace

void LongPressEventTrigger::onPointerDown(const platform::PointerEvent&) {
  timePressStarted = now();
  isPointerDown = true;
  longPressTriggered = false;
}

void LongPressEventTrigger::update() {
  if (isPointerDown && !longPressTriggered && now() - timePressStarted > durationThreshold) {
    longPressTriggered = true;
    onLongPress.invoke();
  }
}
