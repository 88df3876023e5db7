/*
 * Speaks texts through the platform's speech service, with the voice chosen from the interface
 * language. A stored preference switches reading on or off; read and readTraduccion check it on
 * each call and then go through speak, which restarts the speech with the new text.
 */
#include "language/TextToSpeechVorla.h"

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "platform/Speech.h"
#include "platform/Singleton.h"

using platform::Speech;

TextToSpeechVorla* TextToSpeechVorla::instance() { return Singleton<TextToSpeechVorla>::mInstance(); }

std::string TextToSpeechVorla::localeOf(const std::string& code) {
  // Catalan plays the Spanish questions, so it keeps the Spanish voice.
  // Russian and Dutch have voices of their own.
  static const std::pair<const char*, const char*> table[] = {
      {"es", "es-ES"}, {"ca", "es-ES"}, {"it", "it-IT"}, {"hu", "hu-HU"}, {"fr", "fr-FR"},
      {"de", "de-DE"}, {"pt", "pt-PT"}, {"ru", "ru-RU"}, {"nl", "nl-NL"}};
  for (const auto& [c, locale] : table)
    if (code == c) return locale;
  // Covers English as well as a code the table does not hold.
  return "en-GB";
}

std::string TextToSpeechVorla::getIdioma() const { return localeOf(Idioma::getIdioma()); }

void TextToSpeechVorla::inicializeSpeaker() {
  if (isSound()) Speech::instance().initialise(getIdioma(), preferredEngine);
}

void TextToSpeechVorla::saveSound(bool on) { platform::Engine::current().prefs().setInt(SO, on ? 1 : 0); }
// Without a stored value this is false, so reading aloud starts switched off.
bool TextToSpeechVorla::isSound() { return platform::Engine::current().prefs().getInt(SO, 0) == 1; }

void TextToSpeechVorla::speak(const std::string& txt) {
  // Initialising before each text picks up a language changed since the last one; the stop that
  // follows makes the new text replace the old instead of queueing behind it.
  inicializeSpeaker();
  stop();
  Speech::instance().addSpeech(txt);
}

void TextToSpeechVorla::read(const std::string& txt) {
  if (isSound()) speak(txt);
  else stop();
}

void TextToSpeechVorla::readTraduccion(const std::string& txt) {
  if (isSound()) speak(Idioma::getText(txt));
  else stop();
}

void TextToSpeechVorla::stop() { Speech::instance().stop(); }
void TextToSpeechVorla::openSettings() { Speech::instance().openSettings(); }
std::string TextToSpeechVorla::getEngineName() { return Speech::instance().defaultEngineName(); }
bool TextToSpeechVorla::hasVoice() const { return Speech::instance().hasVoice(); }

void TextToSpeechVorla::Destroy() {
  stop();
  platform::Engine::current().destroy(this);
}

void TextToSpeechVorla::onApplicationQuit() { Speech::instance().shutdown(); }
