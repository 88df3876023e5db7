#pragma once
#include "platform/Component.h"
#include "ui/Event.h"

// Fires once when a press on its element is held longer than the threshold.
class LongPressEventTrigger : public platform::Component {
 public:
  float durationThreshold = 0.5f;
  ui::Event onLongPress;
  bool isPointerDown = false;
  bool longPressTriggered = false;
  float timePressStarted = 0;

  bool handlesPointer() const override { return true; }
  bool takesPointer() const override { return true; }
  void onPointerDown(const platform::PointerEvent&) override;
  void onPointerUp(const platform::PointerEvent&) override { isPointerDown = false; }
  void onPointerExit(const platform::PointerEvent&) override { isPointerDown = false; }
  void update() override;
};
