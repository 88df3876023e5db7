#pragma once
#include <string>

#include "platform/Component.h"

namespace platform {
class Image;
}

// The game's sound switch, kept in the preference store across runs.
namespace sound {
inline const std::string mutedKey = "vorla_sound_muted";
bool muted();
void setMuted(bool muted);
// Applies the stored switch to every sound source.
void apply();
}  // namespace sound

// Switches the sound on and off and shows which it is.
class SoundToggle : public platform::Component {
 public:
  platform::Image* icon = nullptr;
  void toggle();
  void onEnable() override { refresh(); }
  void refresh();
};
