/*
 * Turns text into 16-bit samples with espeak-ng and hands them to the engine's backend to play. A
 * synthesis starts the library if needed, points a callback at a local buffer and returns what the
 * callback gathered. Two states are kept apart: rate_ says whether this object is running, while
 * library records what the process has already done with espeak-ng. Shutting down clears the rate
 * and the locale, so the next initialise starts again and picks its voice anew.
 */
#include "platform/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SharedLibrary.h"
#include "platform/Sonames.h"
#include "platform/Text.h"

namespace platform {

namespace {
// espeak-ng is opened when something is first read aloud, not at start-up.
struct Espeak {
  decltype(&::espeak_Initialize) Initialize = nullptr;
  decltype(&::espeak_SetSynthCallback) SetSynthCallback = nullptr;
  decltype(&::espeak_SetVoiceByProperties) SetVoiceByProperties = nullptr;
  decltype(&::espeak_Synth) Synth = nullptr;
  decltype(&::espeak_Terminate) Terminate = nullptr;
  decltype(&::espeak_Info) Info = nullptr;
  decltype(&::espeak_GetCurrentVoice) GetCurrentVoice = nullptr;
  bool ok = false;
  std::string error;
};

const Espeak& espeak() {
  // Filled once, on the first call, and a failure is kept too: a missing library is not looked for
  // again.
  static const Espeak api = [] {
    static SharedLibrary lib(VORLA_SONAME_ESPEAK);
    Espeak e;
    // The chain stops at the first function not found and leaves the later entries null, so
    // nothing in the table may be called unless ok is true.
    e.ok = VORLA_BIND(lib, e.Initialize, espeak_Initialize) && VORLA_BIND(lib, e.SetSynthCallback, espeak_SetSynthCallback) &&
           VORLA_BIND(lib, e.SetVoiceByProperties, espeak_SetVoiceByProperties) && VORLA_BIND(lib, e.Synth, espeak_Synth) &&
           VORLA_BIND(lib, e.Terminate, espeak_Terminate) && VORLA_BIND(lib, e.Info, espeak_Info) &&
           VORLA_BIND(lib, e.GetCurrentVoice, espeak_GetCurrentVoice);
    e.error = lib.error();
    return e;
  }();
  return api;
}

// Where collect() appends. It is set only while synthesise() runs and is shared by the process, so
// one synthesis must end before another begins.
std::vector<int16_t>* collecting = nullptr;

// Called with one piece of sound after another, and with a null wav at the end. Answering 0 tells
// espeak-ng to go on.
int collect(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0 && collecting) collecting->insert(collecting->end(), wav, wav + count);
  return 0;
}

bool setVoice(const std::string& language) {
  espeak_VOICE wanted{};
  wanted.languages = language.c_str();
  return espeak().SetVoiceByProperties(&wanted) == EE_OK;
}
}  // namespace

Speech& Speech::instance() {
  static Speech speech;
  return speech;
}

namespace {
// espeak-ng 1.51 hangs in a second espeak_Terminate of one process (its
// event thread never wakes): it is terminated once, and a synthesiser
// started again after that is kept to the end of the process.
enum class Library { Idle, Started, Terminated, Restarted };
Library library = Library::Idle;
}  // namespace

bool Speech::start() {
  if (rate_ > 0) return true;
  if (failed_) return false;
  if (library == Library::Restarted) {
    rate_ = lastRate_;
    return true;
  }
  if (!espeak().ok) {
    failed_ = true;
    Log::warning("No speech: " + espeak().error);
    return false;
  }
  // Without DONT_EXIT a missing data folder would end the program.
  int rate = espeak().Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    failed_ = true;
    Log::warning("No speech: espeak-ng did not start");
    return false;
  }
  espeak().SetSynthCallback(collect);
  // The first start may later be terminated by shutdown(). A start after that becomes Restarted, a
  // state never left, in which start() only restores the rate.
  library = library == Library::Idle ? Library::Started : Library::Restarted;
  rate_ = lastRate_ = rate;
  return true;
}

void Speech::initialise(const std::string& locale, const std::string&) {
  voiceFound_ = start();
  if (!voiceFound_ || locale == locale_) return;
  std::string wanted = text::toLower(locale);
  // "es-ES" is tried as "es-es", then as "es". Without a hyphen, find gives npos and the whole
  // text is kept.
  std::string language = wanted.substr(0, wanted.find('-'));
  if (setVoice(wanted) || setVoice(language)) {
    locale_ = locale;
    return;
  }
  voiceFound_ = false;
  // The previous voice stays; say so once per locale.
  if (std::find(missingVoices_.begin(), missingVoices_.end(), locale) == missingVoices_.end()) {
    missingVoices_.push_back(locale);
    Log::warning("No speech voice for " + locale);
  }
}

std::vector<int16_t> Speech::synthesise(const std::string& text) {
  std::vector<int16_t> samples;
  if (text.empty() || !start()) return samples;
  collecting = &samples;
  // Synchronous mode delivers all samples before this returns, so the callback never sees the
  // local buffer after its life. The size counts the closing zero byte.
  espeak().Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakENDPAUSE, nullptr,
               nullptr);
  collecting = nullptr;
  return samples;
}

void Speech::addSpeech(const std::string& text) {
  if (!Engine::exists()) return;
  std::vector<int16_t> samples = synthesise(text);
  // rate_ is read after the synthesis, which may have been what started the library and set it.
  if (!samples.empty()) Engine::current().backend().queueSpeech(samples, rate_);
}

void Speech::stop() {
  if (Engine::exists()) Engine::current().backend().stopSpeech();
}

void Speech::shutdown() {
  stop();
  if (rate_ > 0 && library == Library::Started) {
    espeak().Terminate();
    library = Library::Terminated;
  }
  rate_ = 0;
  // If the locale stayed, initialise() with the same one would return early and leave the
  // restarted synthesiser without its voice.
  locale_.clear();
}

void Speech::openSettings() { Log::info("No speech settings to open on this desktop"); }

std::string Speech::defaultEngineName() {
  if (!start()) return "";
  return std::string("eSpeak NG ") + espeak().Info(nullptr);
}

std::string Speech::voiceLanguage() const {
  const espeak_VOICE* v = rate_ > 0 ? espeak().GetCurrentVoice() : nullptr;
  // languages holds a priority byte, then the code.
  return v && v->languages ? std::string(v->languages + 1) : "";
}

std::string Speech::voiceName() const {
  const espeak_VOICE* v = rate_ > 0 ? espeak().GetCurrentVoice() : nullptr;
  return v && v->name ? v->name : "";
}

}  // namespace platform
