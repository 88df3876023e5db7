#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/Component.h"

namespace platform {

// Named animation states. A state is a clip: a length and a function that
// poses the element for a time 0..1. Runs on the game clock, so it behaves
// the same with and without a window.
class Animator : public Component {
 public:
  struct Clip {
    double duration = 0.3;
    bool loop = false;
    std::function<void(Element&, float t)> pose;
  };

  void addState(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
  bool hasState(const std::string& name) const { return clips_.count(name) > 0; }
  // Starts a state from its beginning; unknown names are ignored.
  void play(const std::string& name);
  const std::string& currentState() const { return current_; }
  bool isPlaying() const { return playing_; }
  float normalizedTime() const;
  int timesPlayed(const std::string& name) const;
  double speed = 1;

  void update() override;
  double quietFor() const override { return playing_ ? 0 : kForever; }

 private:
  std::map<std::string, Clip> clips_;
  std::map<std::string, int> played_;
  std::string current_;
  double elapsed_ = 0;
  bool playing_ = false;
};

// Plays short sounds (files under assets/sounds) through the backend.
class SoundSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool mute = false;
  bool playOnAwake = false;

  void play();
  void playOneShot(const std::string& otherClip);
  int timesPlayed() const { return played_; }

  // One switch for every sound of the game.
  static bool& globalMute();

  void awake() override {
    if (playOnAwake) play();
  }

 private:
  int played_ = 0;
};

}  // namespace platform
