#pragma once
#include <optional>
#include <string>

#include "platform/Component.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

// Theme choice before the ten-question mode: two themes, the pressed one is kept.
class CanvasSelectTema : public platform::Component {
 public:
  // The theme chosen for the game being played (engine's game state).
  static std::optional<std::string>& tema();

  platform::Button* b1 = nullptr;
  platform::Button* b2 = nullptr;
  // Shown instead of the buttons when the questions cannot be loaded.
  platform::Label* textError = nullptr;

  void start() override;

 private:
  void offer(platform::Button* b, const std::string& theme);
  std::string tema1_, tema2_;
};
