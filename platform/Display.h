#pragma once

namespace platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// The display the picture goes to: its size in pixels, how the screen is
// turned and how the device is held. The backend reports the size; a
// desktop window has no motion sensor, so the device is held as the window
// is shaped. Tests set both.
struct Display {
  int width = 540, height = 960;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  DeviceOrientation device = DeviceOrientation::Portrait;
  // The player's text size: every label's font grows by it.
  float textScale = 1.0f;

  bool isLandscape() const {
    return orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
  }
  // A new size; the orientations follow its shape.
  void resize(int w, int h) {
    if (w == width && h == height) return;
    width = w;
    height = h;
    orientation = w > h ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    device = w > h ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
  }
};

}  // namespace platform
