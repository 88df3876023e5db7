#include "shell/Sound.h"

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Image.h"

using namespace platform;

namespace sound {
bool muted() { return Engine::current().prefs().getInt(mutedKey, 0) == 1; }
void setMuted(bool on) {
  Engine::current().prefs().setInt(mutedKey, on ? 1 : 0);
  SoundSource::globalMute() = on;
}
void apply() { SoundSource::globalMute() = muted(); }
}  // namespace sound

void SoundToggle::toggle() {
  sound::setMuted(!sound::muted());
  refresh();
  // The button's own click came while still muted: let the player hear it.
  if (!sound::muted())
    if (auto* s = getComponent<SoundSource>()) s->play();
}

void SoundToggle::refresh() {
  if (icon) icon->sprite = sound::muted() ? "sound_off.svg" : "sound_on.svg";
}

