#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::sdl {

// Short sounds (WAV files under assets/sounds) through SDL's queued audio:
// a new sound is mixed into what is still waiting in the queue, so sounds
// overlap without any code of ours running on the audio thread.
class Audio {
 public:
  explicit Audio(std::filesystem::path soundsDir) : dir_(std::move(soundsDir)) {}
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device on first use; a machine without one plays nothing.
  bool open();
  bool isOpen() const { return device_ != 0; }
  void play(const std::string& clip, float volume);
  // Samples (frames) still waiting to be played.
  size_t queuedFrames() const;
  int sampleRate() const { return deviceFormat_.freq; }

 private:
  const std::vector<int16_t>* load(const std::string& clip);
  std::filesystem::path dir_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceFormat_{};
  bool tried_ = false;
  bool subsystem_ = false;
  std::map<std::string, std::vector<int16_t>> clips_;  // in the device's format
  std::set<std::string> missing_;
  std::vector<int16_t> lastMix_;
};

}  // namespace platform::sdl
