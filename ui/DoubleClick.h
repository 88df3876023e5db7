#pragma once
#include "platform/Component.h"
#include "ui/Event.h"

// Turns presses on its element into a double (or n-fold) tap.
class DoubleClick : public platform::Component {
 public:
  float clicked = 0;
  float clicktime = 0;
  float clickdelay = 0.5f;
  ui::Event onDoubleClick;
  int numeberOfClicks = 2;

  bool handlesPointer() const override { return true; }
  bool takesPointer() const override { return true; }
  void onPointerDown(const platform::PointerEvent&) override;
};
