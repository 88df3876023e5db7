#include "ui/Appear.h"

#include "platform/Engine.h"

using namespace platform;

namespace {
Routine startAfter(double seconds, bool& move) {
  co_await wait(seconds);
  move = true;
}
}  // namespace

// The anchored position is y down; the behaviour's vectors are y up.
ui::Vec3 Appear::position() const {
  Vec2 p = element()->anchoredPosition;
  return {p.x, -p.y, 0};
}

void Appear::setPosition(ui::Vec3 p) { element()->anchoredPosition = {p.x, -p.y}; }

void Appear::awake() { startPos = position(); }

void Appear::onEnable() {
  setPosition(startPos + distance);
  startRoutine(startAfter(delay, move));
}

void Appear::fixedUpdate() {
  if (!move) return;
  float step = static_cast<float>(Engine::current().clock().fixedDeltaTime());
  ui::Vec3 p = ui::smoothDamp(position(), startPos, velocity, smoothTime, std::numeric_limits<float>::infinity(), step);
  // The last hundredths of a pixel would only keep the window redrawing.
  if ((p - startPos).length() < 0.02f && velocity.length() < 0.5f) {
    p = startPos;
    velocity = {};
  }
  setPosition(p);
}
