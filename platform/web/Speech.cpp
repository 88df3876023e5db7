#include "platform/Speech.h"

#include <algorithm>

#include "platform/Log.h"

// Reading aloud on the page: the browser's speech synthesis (a phone's own
// voices), driven from platform/web/library_vorla.js. The browser plays the
// speech itself, so nothing is synthesised into samples here.
extern "C" {
int vorla_speech_use(const char* locale);
void vorla_speech_say(const char* text);
void vorla_speech_stop();
void vorla_speech_describe(int what, char* out, int size);
}

namespace platform {

namespace {
std::string describe(int what) {
  char out[256] = {};
  vorla_speech_describe(what, out, sizeof out);
  return out;
}
}  // namespace

Speech& Speech::instance() {
  static Speech speech;
  return speech;
}

bool Speech::start() { return !failed_; }

void Speech::initialise(const std::string& locale, const std::string&) {
  // Asked again every time: the browser's voices may arrive or change later.
  int found = vorla_speech_use(locale.c_str());
  locale_ = locale;
  voiceFound_ = found > 0;
  if (found < 0 && !failed_) {
    failed_ = true;
    Log::warning("This browser cannot read aloud");
  } else if (found == 0 && std::find(missingVoices_.begin(), missingVoices_.end(), locale) == missingVoices_.end()) {
    missingVoices_.push_back(locale);
    Log::warning("No speech voice for " + locale + " in this browser");
  }
}

void Speech::addSpeech(const std::string& text) {
  if (!text.empty() && voiceFound_) vorla_speech_say(text.c_str());
}

void Speech::stop() { vorla_speech_stop(); }

void Speech::shutdown() {
  stop();
  locale_.clear();
}

void Speech::openSettings() { Log::info("No speech settings to open on this page"); }
std::string Speech::defaultEngineName() { return describe(2); }
std::vector<int16_t> Speech::synthesise(const std::string&) { return {}; }
std::string Speech::voiceLanguage() const { return describe(0); }
std::string Speech::voiceName() const { return describe(1); }

}  // namespace platform
