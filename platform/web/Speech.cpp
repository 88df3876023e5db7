#include "platform/Speech.h"

#include "platform/Engine.h"
#include "platform/Log.h"

// The page has no espeak-ng: reading aloud is not available there yet. Every
// operation is harmless, and the first request says so once.
namespace platform {

namespace {
void sayUnavailable(bool& said) {
  if (said) return;
  said = true;
  Log::warning("Reading aloud is not available on this page");
}
}  // namespace

Speech& Speech::instance() {
  static Speech speech;
  return speech;
}

bool Speech::start() {
  sayUnavailable(failed_);
  return false;
}

void Speech::initialise(const std::string&, const std::string&) { start(); }
std::vector<int16_t> Speech::synthesise(const std::string&) { return {}; }
void Speech::addSpeech(const std::string&) { start(); }
void Speech::stop() {
  if (Engine::exists()) Engine::current().backend().stopSpeech();
}
void Speech::shutdown() {
  stop();
  locale_.clear();
}
void Speech::openSettings() { Log::info("No speech settings to open on this page"); }
std::string Speech::defaultEngineName() { return ""; }
std::string Speech::voiceLanguage() const { return ""; }
std::string Speech::voiceName() const { return ""; }

}  // namespace platform
