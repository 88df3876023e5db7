#pragma once
#include <string>

#include "platform/Component.h"

namespace platform {
class Button;
}

// The back key (Escape, which is also what a phone's back button sends) and
// an optional on-screen back button.
class BackButton : public platform::Component {
 public:
  bool isQuitOnBack = false;
  std::string scene = "MainScene";
  platform::Button* ButtonBack = nullptr;

  void start() override;
  void update() override;
  // Keys come only with input.
  double quietFor() const override { return kForever; }
  void back();
};

// Opens a named screen when a pointer that pressed the element is lifted.
class ButtonPressEventTrigger : public platform::Component {
 public:
  ButtonPressEventTrigger() = default;
  explicit ButtonPressEventTrigger(std::string name) : SceneName(std::move(name)) {}
  std::string SceneName;

  bool handlesPointer() const override { return true; }
  bool takesPointer() const override { return true; }
  void onPointerUp(const platform::PointerEvent&) override;
};
