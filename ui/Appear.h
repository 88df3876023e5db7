#pragma once
#include "platform/Component.h"
#include "ui/SmoothDamp.h"

// Slides its element into place each time it is shown: it starts `distance`
// away (units of the element's local position, y up) and glides back after
// `delay` seconds.
class Appear : public platform::Component {
 public:
  ui::Vec3 distance;
  ui::Vec3 startPos;
  float delay = 0;
  bool move = false;
  float smoothTime = 0.5f;
  ui::Vec3 velocity;

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;

  ui::Vec3 position() const;

 private:
  void setPosition(ui::Vec3 p);
};
