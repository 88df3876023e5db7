#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::sdl {

// Short sounds (WAV files under assets/sounds) and speech through SDL's
// queued audio. What waits in the queue is kept as two tracks, sounds and
// speech, mixed into one buffer: a new sound overlaps what plays, speech
// follows the speech before it and can be cut without cutting the sounds.
// No code of ours runs on the audio thread.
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
  // Mono 16-bit speech at its own rate, queued after the speech still waiting.
  void queueSpeech(const std::vector<int16_t>& samples, int sampleRate);
  void stopSpeech();
  // Samples (frames) still waiting to be played, all told and of speech.
  size_t queuedFrames() const;
  size_t speechFrames() const;
  int sampleRate() const { return deviceFormat_.freq; }

 private:
  const std::vector<int16_t>* load(const std::string& clip);
  // Converts samples of any format into the device's.
  std::vector<int16_t> toDevice(const Uint8* data, size_t bytes, SDL_AudioFormat format, int channels, int freq) const;
  // Drops what the device has played, lets change edit the tracks, queues the new mix.
  template <class Change>
  void remix(Change change);
  std::filesystem::path dir_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceFormat_{};
  bool tried_ = false;
  bool subsystem_ = false;
  std::map<std::string, std::vector<int16_t>> clips_;  // in the device's format
  std::set<std::string> missing_;
  // Both tracks start where the queued buffer started; queued_ is its length.
  std::vector<int16_t> sounds_, speech_;
  size_t queued_ = 0;
};

}  // namespace platform::sdl
