/*
 * Counts presses, timed from the first: with the defaults, a second press after 0.3 s fires, after
 * 0.7 s keeps the count at 2, and after more than 1 s clears it.
 */
#include "ui/DoubleClick.h"

#include "platform/Engine.h"

void DoubleClick::onPointerDown(const platform::PointerEvent&) {
  float now = static_cast<float>(platform::Engine::current().clock().unscaledTime());
  clicked += 1;
  if (clicked == 1) clicktime = now;
  if (clicked >= numeberOfClicks && now - clicktime < clickdelay) {
    clicked = 0;
    clicktime = 0;
    onDoubleClick.invoke();
    return;
  }
  if (clicked < numeberOfClicks + 1 && now - clicktime <= 1) return;  // the sequence goes on
  clicked = 0;
}
