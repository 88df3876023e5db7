#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The text-to-speech bridge: espeak-ng synthesises a text into memory on
// the calling thread and the backend plays it with the game's other sounds.
// One synthesiser per process, started on first use.
class Speech {
 public:
  static Speech& instance();

  // Picks the voice of a locale such as "es-ES" (the language alone when
  // the region has no voice). The preferred engine only matters where a
  // device has several; espeak-ng is the only one here.
  void initialise(const std::string& locale, const std::string& enginePackage);
  // Queued after the speech still playing.
  void addSpeech(const std::string& text);
  void stop();
  // Releases the synthesiser; the next initialise starts it again.
  void shutdown();
  // A desktop has no speech settings screen: says so in the log.
  void openSettings();
  // "eSpeak NG 1.51"; empty when the synthesiser cannot start.
  std::string defaultEngineName();

  // The synthesised samples of a text (mono, 16-bit, sampleRate()).
  std::vector<int16_t> synthesise(const std::string& text);
  int sampleRate() const { return rate_; }
  bool isRunning() const { return rate_ > 0; }
  // The voice in use: espeak's language code ("es", "en-gb") and name.
  std::string voiceLanguage() const;
  std::string voiceName() const;
  const std::string& locale() const { return locale_; }
  // Whether the last initialise found a voice for its locale (the language
  // alone counts); false too when nothing can read aloud.
  bool hasVoice() const { return voiceFound_; }

 private:
  Speech() = default;
  bool start();
  int rate_ = 0;  // 0 while shut down
  int lastRate_ = 0;
  bool failed_ = false;  // the synthesiser would not start: said once
  bool voiceFound_ = false;
  std::string locale_;
  std::vector<std::string> missingVoices_;
};

}  // namespace platform
