#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Button;
class Image;
}  // namespace platform

class Timer;

// Keys for players at a desk: each key clicks its button when it can be pressed.
class KeyShortcuts : public platform::Component {
 public:
  void bind(platform::Key key, platform::Button* button) { bindings_.push_back({key, button}); }
  void update() override;

 private:
  std::vector<std::pair<platform::Key, platform::Button*>> bindings_;
};

// The question's time, shown as a thin bar that drains with the screen's
// hidden timer; when the timer runs out it calls onTimeUp once.
class QuestionClock : public platform::Component {
 public:
  Timer* timer = nullptr;
  platform::Image* bar = nullptr;
  std::function<bool()> answered;  // stop once the player has answered
  std::function<void()> onTimeUp;
  void update() override;

 private:
  bool fired_ = false;
};
