#pragma once
#include <functional>

#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {
class Button;
class Element;
class Image;
class Label;
}  // namespace platform

class Timer;

// The question's time, shown as a thin bar that drains with the screen's
// hidden timer; when the timer runs out it calls onTimeUp once.
class QuestionClock : public platform::Component {
 public:
  Timer* timer = nullptr;
  platform::Image* bar = nullptr;
  std::function<bool()> answered;  // stop once the player has answered
  std::function<void()> onTimeUp;
  void update() override;
  // Until the bar's next whole pixel or change of colour.
  double quietFor() const override;

 private:
  float left() const;
  bool fired_ = false;
};

// The coin counter of a screen, top right, registered with the wallet.
// Answers the coin icon (where flying coins land).
platform::Element* coinCounter(platform::Element* canvas);

// Where the screen's toasts go: a band of the given height centred at y
// (reference pixels from the top) that holds no button.
platform::Element* toastPlace(platform::Element* canvas, float y, float height = 100);
