/*
 * Moves named clips along by calling their pose function with a time from 0 to 1, and passes
 * sounds to the backend. play() selects a clip and poses its start at once; update() then advances
 * it by the clock and clears playing_ at the end of a clip that does not loop.
 */
#include "platform/Animator.h"

#include "platform/Element.h"
#include "platform/Engine.h"

namespace platform {

namespace {
struct SoundSwitch {
  bool mute = false;
};
}  // namespace

bool& SoundSource::globalMute() { return Engine::current().state().get<SoundSwitch>().mute; }

void Animator::play(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return;
  current_ = name;
  elapsed_ = 0;
  playing_ = true;
  ++played_[name];
  if (it->second.pose) it->second.pose(*element(), 0);
}

float Animator::normalizedTime() const {
  auto it = clips_.find(current_);
  if (it == clips_.end() || it->second.duration <= 0) return 1;
  return static_cast<float>(elapsed_ / it->second.duration);
}

int Animator::timesPlayed(const std::string& name) const {
  auto it = played_.find(name);
  return it == played_.end() ? 0 : it->second;
}

void Animator::update() {
  if (!playing_) return;
  auto it = clips_.find(current_);
  if (it == clips_.end()) {
    playing_ = false;
    return;
  }
  const Clip& clip = it->second;
  elapsed_ += Engine::current().clock().deltaTime() * speed;
  float t;
  if (clip.duration <= 0) {
    t = 1;
    playing_ = false;
  } else if (clip.loop) {
    while (elapsed_ >= clip.duration) elapsed_ -= clip.duration;
    // Whole lengths were subtracted, so the overshoot carries on: with a length of 0.3, an elapsed
    // 0.35 continues from 0.05.
    t = static_cast<float>(elapsed_ / clip.duration);
  } else {
    t = static_cast<float>(elapsed_ / clip.duration);
    if (t >= 1) {
      t = 1;
      playing_ = false;
    }
  }
  // Runs on the finishing frame too, so the clip comes to rest at exactly 1.
  if (clip.pose) clip.pose(*element(), t);
}

void SoundSource::play() { playOneShot(clip); }

void SoundSource::playOneShot(const std::string& c) {
  // Engine::exists() must be asked before globalMute(), which reads the current engine.
  if (c.empty() || mute || !Engine::exists() || globalMute()) return;
  ++played_;
  Engine::current().backend().playSound(c, volume);
}

}  // namespace platform
