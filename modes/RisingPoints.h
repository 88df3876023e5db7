#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Label;
}

// The points of the last answer: shown where the answer was, green when won
// and red otherwise, rising each fixed step until they reach the score
// label; there they hide and `onArrive` runs (the mode shows and stores the
// new score then).
//
// A screen puts one on its canvas with `label` (the rising text) and `target`
// (the score label); the mode sets `onArrive` and calls `show` at a reveal
// and `land` before its screen closes, so no points are ever lost in the air.
class RisingPoints : public platform::Component {
 public:
  static constexpr const char* kWon = "41B238FF";
  static constexpr const char* kLost = "FF4545FF";

  platform::Label* label = nullptr;
  platform::Label* target = nullptr;
  float step = 0.28f;  // world units per fixed step
  std::function<void()> onArrive;

  void show(int points, bool won, platform::Vec2 at);
  bool isRising() const;
  void land();

  void fixedUpdate() override;
  double quietFor() const override { return isRising() ? 0 : kForever; }
};
