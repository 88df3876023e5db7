/*
 * Plays sounds and speech through SDL's audio queue. Both are kept as samples in the device's
 * format on two tracks: sounds are added on top of one another from the present moment, speech is
 * appended to the speech still waiting. Since the queue can't be edited in place, remix() drops
 * what has been played, applies the change and queues the sum of the tracks anew. The device is
 * opened at the first sound or speech; without one, both are dropped.
 */
#include "platform/sdl/Audio.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/Text.h"

namespace platform::sdl {

Audio::~Audio() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// ALSA writes its own lines to standard error while it looks for a card; the
// game says once, in its own words, that it runs silent.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    int null = ::open("/dev/null", O_WRONLY);
    // Redirects for the whole process, and only if the old descriptor was saved, since it could
    // not be restored otherwise.
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }

 private:
  int saved_ = -1;
};
}  // namespace

bool Audio::open() {
  // The device is tried once; after a failure later calls return false without a new attempt or
  // warning.
  if (device_ || tried_) return device_ != 0;
  tried_ = true;
  std::string error;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
    } else {
      subsystem_ = true;
      SDL_AudioSpec want{};
      want.freq = 44100;
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 1024;
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &deviceFormat_, 0);
      if (!device_) error = SDL_GetError();
    }
  }
  // By now the block has ended and standard error is restored, so a warning written there is seen.
  if (!device_) {
    Log::warning("No sound device, the game runs silent (" + error + ")");
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}


size_t Audio::queuedFrames() const {
  if (!device_) return 0;
  return SDL_GetQueuedAudioSize(device_) / (sizeof(int16_t) * deviceFormat_.channels);
}

std::vector<int16_t> Audio::toDevice(const Uint8* data, size_t bytes, SDL_AudioFormat format, int channels,
                                     int freq) const {
  std::vector<int16_t> pcm;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), freq, AUDIO_S16SYS, deviceFormat_.channels,
                        deviceFormat_.freq) < 0)
    return pcm;
  // SDL converts in place, so the buffer needs room for len_mult times the input. Mono at 22050 Hz
  // becomes stereo at 44100 Hz: four times the bytes.
  std::vector<Uint8> work(bytes * std::max(cvt.len_mult, 1));
  std::memcpy(work.data(), data, bytes);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0) return pcm;
  size_t out = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  pcm.resize(out / sizeof(int16_t));
  std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
  return pcm;
}

const std::vector<int16_t>* Audio::load(const std::string& clip) {
  if (auto it = clips_.find(clip); it != clips_.end()) return &it->second;
  if (missing_.count(clip)) return nullptr;
  std::filesystem::path p(clip);
  if (p.extension().empty()) p += ".wav";
  if (p.is_relative()) p = dir_ / p;
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(p.string().c_str(), &wav, &buf, &len)) {
    Log::warning("Cannot load sound \"" + clip + "\": " + SDL_GetError());
    missing_.insert(clip);
    return nullptr;
  }
  std::vector<int16_t> pcm = toDevice(buf, len, wav.format, wav.channels, wav.freq);
  SDL_FreeWAV(buf);
  return &(clips_[clip] = std::move(pcm));
}

template <class Change>
void Audio::remix(Change change) {
  // The audio thread must not take samples while the queue is rebuilt.
  SDL_LockAudioDevice(device_);
  // Both tracks start at the sample that was first in the queue. With queued_ at 10000 and 4000
  // still waiting, 6000 were played and are cut from the front, so index 0 is the present again. A
  // track shorter than that is emptied.
  size_t waiting = std::min<size_t>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t), queued_);
  size_t played = queued_ - waiting;
  for (auto* track : {&sounds_, &speech_})
    track->erase(track->begin(), track->begin() + static_cast<std::ptrdiff_t>(std::min(played, track->size())));
  change();
  std::vector<int16_t> mix(std::max(sounds_.size(), speech_.size()), 0);
  for (auto* track : {&sounds_, &speech_})
    for (size_t k = 0; k < track->size(); ++k)
      mix[k] = static_cast<int16_t>(std::clamp(mix[k] + (*track)[k], -32768, 32767));
  SDL_ClearQueuedAudio(device_);
  if (!mix.empty()) SDL_QueueAudio(device_, mix.data(), static_cast<Uint32>(mix.size() * sizeof(int16_t)));
  queued_ = mix.size();
  SDL_UnlockAudioDevice(device_);
}

void Audio::play(const std::string& clip, float volume) {
  if (!open()) return;
  const std::vector<int16_t>* pcm = load(clip);
  if (!pcm || pcm->empty()) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  remix([&] {
    // Index 0 is now, so the clip starts at once; silence is added when it outlasts the sounds
    // already there.
    if (sounds_.size() < pcm->size()) sounds_.resize(pcm->size(), 0);
    for (size_t k = 0; k < pcm->size(); ++k) {
      int v = sounds_[k] + static_cast<int>((*pcm)[k] * volume);
      sounds_[k] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
  });
}

void Audio::queueSpeech(const std::vector<int16_t>& samples, int rate) {
  if (samples.empty() || !open()) return;
  std::vector<int16_t> pcm = toDevice(reinterpret_cast<const Uint8*>(samples.data()), samples.size() * sizeof(int16_t),
                                      AUDIO_S16SYS, 1, rate);
  remix([&] { speech_.insert(speech_.end(), pcm.begin(), pcm.end()); });
}

void Audio::stopSpeech() {
  if (!device_ || speech_.empty()) return;
  // Sounds play on, as the queue is rebuilt from their track alone.
  remix([&] { speech_.clear(); });
}

size_t Audio::speechFrames() const {
  if (!device_) return 0;
  // speech_ still holds what was played since the last remix, so that is subtracted: 8000 samples
  // less 6000 played leave 2000, or 1000 stereo frames.
  size_t waiting = std::min<size_t>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t), queued_);
  size_t played = queued_ - waiting;
  return (speech_.size() > played ? speech_.size() - played : 0) / deviceFormat_.channels;
}

}  // namespace platform::sdl
