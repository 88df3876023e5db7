#pragma once
#include <functional>
#include <string>

namespace platform {
class Component;
}

// Shared services of the game screens.
class Util {
 public:
  static inline const std::string TOAST_TAG = "Toast";
  static inline const std::string TOAST_TEMPLATE = "CanvasToast";

  // Shows text for `seconds` unless a toast is already showing (then dropped).
  static void showToast(platform::Component* owner, const std::string& text, double seconds);
  // Runs callback once, dTime seconds of game time later, as a routine of owner.
  static void delayAction(platform::Component* owner, double dTime, std::function<void()> callback);
  static void screenOn();
  static void screenOff();
};
