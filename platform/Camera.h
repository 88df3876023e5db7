#pragma once
#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

// Where the screen's picture goes in the window: a part of the window
// (0..1 each way, y down) that the reference area is fitted into, keeping
// its aspect. Outside it the background colour shows (letter-boxing).
// Without a camera the picture fills the whole window.
//
// With several cameras the one of lowest depth that draws objects places the
// picture, and the lowest of all clears the window with its background (a
// camera that draws nothing paints the bars).
class Camera : public Component {
 public:
  Camera() : Component(CoreKind::Camera) {}
  RectF viewport{0, 0, 1, 1};
  Color background = Color::rgba(0x0E, 0x10, 0x20);
  int depth = 0;
  bool drawsObjects = true;
};
template <>
inline constexpr Component::CoreKind componentKind<Camera> = Component::CoreKind::Camera;

}  // namespace platform
