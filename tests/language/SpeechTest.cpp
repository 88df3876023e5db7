// Reading aloud: the voice of each language, the reading-aloud switch, and
// speech cut by the next text. The headless backend records the samples
// espeak-ng made; the sound device is tested in tests/window.
#include <gtest/gtest.h>

#include <fstream>

#include "language/Idioma.h"
#include "language/TextToSpeechVorla.h"
#include "platform/Speech.h"
#include "platform/Text.h"
#include "tests/support/TestEnv.h"

using platform::Speech;
using testing_support::EngineFixture;

namespace {
struct Speaking : EngineFixture {
  Speaking() {
    platform::Log::setQuiet(true);
    registerHolder();
  }
  ~Speaking() { Speech::instance().shutdown(); }
  void registerHolder() {
    engine->registerScreen("T", [](platform::Element& root) { root.addChild("Canvas"); });
    driver->open("T");
  }
  platform::HeadlessBackend& out() { return *engine->headless(); }
  void language(const std::string& code) { engine->prefs().setString("IDIOMA", code); }
};

// The first question of a test bank, in its own language.
std::string firstQuestion(const std::string& code) {
  std::string base = platform::text::toUpper(code);
  std::ifstream in(testing_support::sourceDir() / "tests/fixtures/banks" / (base + ".tsv"));
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') return platform::text::split(line, '\t').at(2);
  return "";
}
}  // namespace

TEST(Speech, EachLanguageIsReadInItsVoice) {
  struct Case {
    std::string code, locale, voice;
  };
  // Catalan plays the Spanish questions and keeps the Spanish voice; Russian
  // and Dutch read with their own, not the British English one.
  const Case cases[] = {{"es", "es-ES", "es"}, {"en", "en-GB", "en-gb"}, {"fr", "fr-FR", "fr-fr"},
                        {"pt", "pt-PT", "pt"}, {"it", "it-IT", "it"},    {"de", "de-DE", "de"},
                        {"ca", "es-ES", "es"}, {"hu", "hu-HU", "hu"},    {"ru", "ru-RU", "ru"},
                        {"nl", "nl-NL", "nl"}, {"xx", "en-GB", "en-gb"}};
  Speaking s;
  TextToSpeechVorla::saveSound(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TextToSpeechVorla::localeOf(c.code), c.locale);
    s.language(c.code);
    TextToSpeechVorla::instance()->inicializeSpeaker();
    EXPECT_EQ(Speech::instance().locale(), c.locale);
    EXPECT_EQ(Speech::instance().voiceLanguage(), c.voice);
  }
}

// The speaker tells the player when nothing reads the language; the voice of
// the language alone counts, and a known locale after an unknown one has its
// voice again.
TEST(Speech, ALocaleWithNoVoiceIsSaidToHaveNone) {
  Speaking s;
  const std::pair<const char*, bool> cases[] = {{"fr-FR", true}, {"xx-XX", false}, {"fr-FR", true},
                                                {"en-ZZ", true}, {"xx-XX", false}, {"xx-XX", false}};
  for (const auto& [locale, found] : cases) {
    SCOPED_TRACE(locale);
    Speech::instance().initialise(locale, TextToSpeechVorla::preferredEngine);
    EXPECT_EQ(Speech::instance().hasVoice(), found);
  }
}

TEST(Speech, AQuestionOfEveryQuestionLanguageIsSpoken) {
  Speaking s;
  TextToSpeechVorla::saveSound(true);
  for (const char* code : {"es", "en", "fr", "pt", "it", "de", "hu", "ru", "nl"}) {
    SCOPED_TRACE(code);
    std::string question = firstQuestion(code);
    ASSERT_FALSE(question.empty());
    s.language(code);
    TextToSpeechVorla::instance()->read(question);
    ASSERT_EQ(s.out().speech.size(), 1u);
    // A sentence of ten words or so lasts well over two seconds.
    EXPECT_GT(s.out().speech[0], static_cast<size_t>(2 * Speech::instance().sampleRate()));
    EXPECT_EQ(s.out().speechRate, Speech::instance().sampleRate());
  }
}

TEST(Speech, ReadingAloudOffOnlyStops) {
  Speaking s;
  auto* tts = TextToSpeechVorla::instance();
  // Nothing stored: off.
  EXPECT_FALSE(TextToSpeechVorla::isSound());
  int stops = s.out().speechStops;
  tts->read("Hola");
  tts->readTraduccion("modo_duelo");
  EXPECT_TRUE(s.out().speech.empty());
  EXPECT_EQ(s.out().speechStops, stops + 2);
  EXPECT_FALSE(Speech::instance().isRunning()) << "the synthesiser starts only for reading aloud";

  TextToSpeechVorla::saveSound(true);
  EXPECT_EQ(s.engine->prefs().getInt("sonido", 0), 1);
  tts->read("Hola");
  EXPECT_EQ(s.out().speech.size(), 1u);
  TextToSpeechVorla::saveSound(false);
  EXPECT_EQ(s.engine->prefs().getInt("sonido", 1), 0);
  tts->read("Hola");
  EXPECT_TRUE(s.out().speech.empty());
}

TEST(Speech, ANewTextCutsTheOneBeingRead) {
  Speaking s;
  TextToSpeechVorla::saveSound(true);
  s.language("en");
  auto* tts = TextToSpeechVorla::instance();
  tts->read("The first text is long enough to be still playing when the second one comes.");
  size_t first = s.out().speech.at(0);
  tts->read("Second.");
  ASSERT_EQ(s.out().speech.size(), 1u);
  EXPECT_LT(s.out().speech[0], first);
  // A tag the resource lacks is spoken as itself: still something to hear.
  tts->readTraduccion("no_such_tag");
  EXPECT_EQ(s.out().speech.size(), 1u);
  EXPECT_GT(s.out().speech[0], 0u);
}

TEST(Speech, TheVoiceFollowsALanguageChangeOnlyWhileReadingAloud) {
  Speaking s;
  s.language("fr");
  TextToSpeechVorla::saveSound(true);
  auto* tts = TextToSpeechVorla::instance();
  tts->inicializeSpeaker();
  EXPECT_EQ(Speech::instance().locale(), "fr-FR");
  TextToSpeechVorla::saveSound(false);
  s.language("ru");
  tts->inicializeSpeaker();
  EXPECT_EQ(Speech::instance().locale(), "fr-FR") << "no initialisation while reading aloud is off";
  // The next reading with reading aloud on takes the language of that moment.
  TextToSpeechVorla::saveSound(true);
  tts->read("Привет");
  EXPECT_EQ(Speech::instance().voiceLanguage(), "ru");
}

TEST(Speech, DesktopAnswersForTheEngineAndItsSettings) {
  Speaking s;
  testing_support::LogCapture log;
  auto* tts = TextToSpeechVorla::instance();
  EXPECT_EQ(tts->getEngineName().rfind("eSpeak NG 1.", 0), 0u) << tts->getEngineName();
  tts->openSettings();
  EXPECT_TRUE(log.contains("No speech settings"));
  EXPECT_EQ(s.out().lastUrl, "");
}

TEST(Speech, OneSpeakerPerScreenAndQuittingReleasesTheSynthesiser) {
  Speaking s;
  TextToSpeechVorla::saveSound(true);
  auto* tts = TextToSpeechVorla::instance();
  EXPECT_EQ(TextToSpeechVorla::instance(), tts);
  tts->read("Hola");
  EXPECT_TRUE(Speech::instance().isRunning());
  s.engine->notifyQuit();
  EXPECT_FALSE(Speech::instance().isRunning());
  EXPECT_TRUE(s.out().speech.empty());
  // Destroy stops and removes the component; the next call makes a new one.
  tts = TextToSpeechVorla::instance();
  tts->read("Hola");
  tts->Destroy();
  EXPECT_TRUE(s.out().speech.empty());
  s.driver->frames(1);
  EXPECT_TRUE(s.engine->findComponents<TextToSpeechVorla>(true).empty());
  TextToSpeechVorla::instance();
  EXPECT_EQ(s.engine->findComponents<TextToSpeechVorla>(true).size(), 1u);
}
