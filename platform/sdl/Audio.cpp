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
  SDL_AudioCVT cvt;
  std::vector<int16_t> pcm;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, deviceFormat_.channels, deviceFormat_.freq) >= 0) {
    std::vector<Uint8> work(static_cast<size_t>(len) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
      int out = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
      pcm.resize(out / sizeof(int16_t));
      std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
    }
  }
  SDL_FreeWAV(buf);
  return &(clips_[clip] = std::move(pcm));
}

void Audio::play(const std::string& clip, float volume) {
  if (!open()) return;
  const std::vector<int16_t>* pcm = load(clip);
  if (!pcm || pcm->empty()) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  // The audio thread must not take samples while the queue is rebuilt.
  SDL_LockAudioDevice(device_);
  size_t waiting = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  waiting = std::min(waiting, lastMix_.size());
  std::vector<int16_t> mix(std::max(waiting, pcm->size()), 0);
  std::copy(lastMix_.end() - static_cast<std::ptrdiff_t>(waiting), lastMix_.end(), mix.begin());
  for (size_t k = 0; k < pcm->size(); ++k) {
    int v = mix[k] + static_cast<int>((*pcm)[k] * volume);
    mix[k] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
  }
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, mix.data(), static_cast<Uint32>(mix.size() * sizeof(int16_t)));
  SDL_UnlockAudioDevice(device_);
  lastMix_ = std::move(mix);
}

}  // namespace platform::sdl
