#pragma once
#include <string>

#include "platform/Component.h"

// Reads texts aloud in a voice of the interface language, while the
// player has reading aloud on. One live instance, reached through instance().
class TextToSpeechVorla : public platform::Component {
 public:
  static inline const std::string SO = "sonido";
  // Asked for on every initialisation; a desktop has only its own synthesiser.
  static inline const std::string preferredEngine = "com.google.android.tts";

  static TextToSpeechVorla* instance();

  void inicializeSpeaker();
  static void saveSound(bool isSound);
  static bool isSound();
  void speak(const std::string& txt);
  void read(const std::string& txt);
  void readTraduccion(const std::string& txt);
  void stop();
  void openSettings();
  std::string getEngineName();
  // Whether the last text was given to a voice of its language.
  bool hasVoice() const;
  void Destroy();

  // The speech locale of a language code.
  static std::string localeOf(const std::string& code);

  void start() override { inicializeSpeaker(); }
  void onDisable() override { stop(); }
  void onApplicationQuit() override;

 private:
  std::string getIdioma() const;
};
