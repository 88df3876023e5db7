#pragma once
#include "platform/Component.h"

// Removes itself `seconds` after its element starts; nothing else changes.
class Destroy : public platform::Component {
 public:
  float seconds = 0;
  void start() override;
};
