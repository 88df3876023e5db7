#pragma once
#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

// Where the screen's picture goes in the window: a part of the window
// (0..1 each way, y down) that the reference area is fitted into, keeping
// its aspect. Outside it the background colour shows (letter-boxing).
// Without a camera the picture fills the whole window.
class Camera : public Component {
 public:
  RectF viewport{0, 0, 1, 1};
  Color background = Color::rgba(0x0E, 0x10, 0x20);
};

}  // namespace platform
