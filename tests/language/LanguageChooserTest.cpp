// The language chooser and the flag on the main screen, and the speaker of
// the game screens, driven as a player would.
#include <gtest/gtest.h>

#include "coins/CoinsHelper.h"
#include "language/DialogChangeLanguage.h"
#include "language/FlagChoosser.h"
#include "language/Idioma.h"
#include "modes/SpeakerButton.h"
#include "language/TextScript.h"
#include "language/TextToSpeechVorla.h"
#include "modes/ButtonAnswer.h"
#include "modes/CanvasSelectTema.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Speech.h"
#include "screens/Screens.h"
#include "shell/GamePref.h"
#include "shell/Platform.h"
#include "tests/questions/Banks.h"

using namespace platform;

namespace {
// Common prefix of the language buttons' paths; the rest is Button plus the code in capitals, as
// in ButtonFR.
const std::string kGrid = "Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/GridLayout/";

struct Main : testing_support::EngineFixture {
  explicit Main(const std::string& lang = "en") {
    Log::setQuiet(true);
    registerScreens(*engine);
    // Both values are stored before the screen opens. With a language present the start does not
    // fill in es, and with the flag set it does not give the welcome coins.
    engine->prefs().setString("IDIOMA", lang);
    engine->prefs().setInt("firts_time_coins_1", 1);
    driver->open("MainScene");
    driver->frames(2);
  }
  // The speech object is shared by all tests, so a voice started in one must not live on into the
  // next. This body runs before the base class is destroyed, so the engine still exists at that
  // point.
  ~Main() { Speech::instance().shutdown(); }
  std::string flag() { return engine->find("Canvas/Flag")->getComponent<Image>()->sprite; }
  bool open() { return engine->find("Canvas/Dialogs/DialogChangeLanguage/Body")->activeSelf(); }
  DialogChangeLanguage* dialog() {
    return engine->find("Canvas/Dialogs/DialogChangeLanguage/Body")->getComponent<DialogChangeLanguage>();
  }
  Color tint(const std::string& code) {
    std::string upper = code;
    // Plain letter arithmetic, valid only for the lower-case ASCII letters that the codes consist
    // of: de becomes DE, which leads to ButtonDE.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    return engine->find(kGrid + "Button" + upper)->getComponent<Button>()->colors.normal;
  }
  // Every label on screen that a tag names, with the text it shows.
  std::vector<std::pair<std::string, std::string>> taggedLabels() {
    std::vector<std::pair<std::string, std::string>> out;
    // Scripts that are hidden, have no tag or find no label are left out, so the list holds only
    // labels a language switch must have reached.
    for (auto* ts : engine->findComponents<TextScript>())
      if (ts->isActiveAndEnabled() && !ts->tagName.empty())
        if (Label* l = TextScript::findLabel(ts->element()))
          out.emplace_back(ts->tagName, ts->mayusculas ? Idioma::getTextUp(ts->tagName) : l->getText());
    return out;
  }
};
}  // namespace

TEST(LanguageChooser, TheFlagOpensItAndAClickSwitchesEveryLabelAtOnce) {
  Main m;
  EXPECT_EQ(m.flag(), "flag_en.svg");
  EXPECT_FALSE(m.open());
  m.driver->click("Canvas/Flag");
  ASSERT_TRUE(m.open());
  const Color tint = m.dialog()->colorActualLanguage;
  // Exactly one button may carry the dialog's highlight colour, the one for the current language;
  // the rest must be white.
  for (int i = 0; i < Idioma::codeCount; ++i) {
    const std::string& code = Idioma::codes()[i];
    EXPECT_EQ(m.tint(code), code == "en" ? tint : colors::white) << code;
  }

  m.driver->click(kGrid + "ButtonFR");
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  EXPECT_EQ(m.engine->prefs().getString("IDIOMA", ""), "fr");
  // At once: no frame has run since the click.
  EXPECT_EQ(m.driver->text("Canvas/ButtonMode6"), "Défi");
  EXPECT_EQ(m.driver->text("Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/TextTitle"), "Choisis une langue");
  auto labels = m.taggedLabels();
  // Without this guard an empty list would let the loop below pass with nothing compared.
  ASSERT_GT(labels.size(), 10u);
  for (const auto& [tag, shown] : labels) EXPECT_EQ(shown, Idioma::getText(tag)) << tag;
  EXPECT_EQ(m.tint("fr"), tint);
  EXPECT_EQ(m.tint("en"), colors::white);
  EXPECT_TRUE(m.open()) << "the dialog stays open after a choice";
  // The flag follows on the next frame.
  m.driver->frames(1);
  EXPECT_EQ(m.flag(), "flag_fr.svg");

  // Closing and opening again keeps one switch per click.
  m.driver->click("Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/ButtonClose");
  EXPECT_FALSE(m.open());
  m.driver->click("Canvas/Flag");
  // The dialog has now been opened twice. If opening it added a listener each time, there would be
  // three here, and one click would switch more than once.
  EXPECT_EQ(m.engine->find(kGrid + "ButtonDE")->getComponent<Button>()->listenerCount(), 2u);  // click sound + switch
  m.driver->click(kGrid + "ButtonDE");
  m.driver->frames(1);
  EXPECT_EQ(m.flag(), "flag_de.svg");
  EXPECT_EQ(m.engine->prefs().getString("IDIOMA", ""), "de");
}

TEST(LanguageChooser, TheSideMenuOpensTheSameChooser) {
  Main m;
  m.driver->click("Canvas/Menu/ButtonMenu");
  m.driver->seconds(0.5);
  m.driver->click("Canvas/Menu/VerticalLayout/ButtonLanguage");
  ASSERT_TRUE(m.open());
  m.driver->click(kGrid + "ButtonHU");
  EXPECT_EQ(m.driver->text("Canvas/ButtonMode1"), Idioma::getText("modo_sabio"));
  EXPECT_EQ(Idioma::getIdioma(), "hu");
  // At a desk the number keys choose (0 the tenth), not a mode underneath.
  m.driver->key(Key::Digit0);
  EXPECT_EQ(Idioma::getIdioma(), "nl");
  // Keys follow the order of the codes, starting at 1: key 3 takes the third, fr, and key 0 the
  // tenth, nl.
  m.driver->key(Key::Digit3);
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  EXPECT_EQ(m.engine->currentScreen(), "MainScene");
  // The current screen alone would not be enough, as a mode could have been requested and not
  // opened yet. Nothing may be pending either.
  EXPECT_EQ(m.engine->pendingScreen(), "");
  // Escape closes the chooser before it reaches the screen.
  m.driver->key(Key::Escape);
  EXPECT_FALSE(m.open());
  EXPECT_FALSE(m.engine->quitRequested());
}

TEST(LanguageChooser, ALanguageWhoseQuestionsCannotBeHadIsNotTakenAndThePlayerIsTold) {
  Main m("fr");
  std::vector<std::string> asked;
  // Only German cannot be played now (a page offline that never fetched it).
  Platform::setLanguagePlayable([&](const std::string& code) {
    // Each question is recorded, so the test can check when the chooser asks as well as what it
    // does with the answer.
    asked.push_back(code);
    return code != "de";
  });
  m.driver->click("Canvas/Flag");
  m.driver->click(kGrid + "ButtonDE");
  // A refusal leaves everything as it was: the stored language, the labels and the highlighted
  // button all stay with fr.
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  EXPECT_EQ(m.engine->prefs().getString("IDIOMA", ""), "fr");
  EXPECT_EQ(m.driver->text("Canvas/ButtonMode6"), "Défi");
  EXPECT_EQ(m.tint("fr"), m.dialog()->colorActualLanguage);
  EXPECT_EQ(m.tint("de"), colors::white);
  m.driver->frames(1);
  EXPECT_EQ(m.driver->text("CanvasToast/Toast/TextToast"), Idioma::getText("idioma_sin_conexion"));
  EXPECT_TRUE(m.open()) << "the chooser stays open for another choice";
  // The key of the same button asks too; the current language is never asked.
  m.driver->key(Key::Digit6);
  m.driver->click(kGrid + "ButtonFR");
  EXPECT_EQ(Idioma::getIdioma(), "fr");
  // One de comes from the click and one from key 6. The click on the French button adds nothing,
  // because fr is already in use and the chooser does not ask about it.
  EXPECT_EQ(asked, (std::vector<std::string>{"de", "de"}));
  m.driver->click(kGrid + "ButtonIT");
  EXPECT_EQ(Idioma::getIdioma(), "it");
}

TEST(LanguageChooser, FlagsByNumberAndAnUnknownCode) {
  const std::pair<const char*, int> numbers[] = {{"en", 0}, {"es", 1}, {"fr", 2}, {"pt", 3}, {"it", 4}, {"de", 5},
                                                 {"hu", 6}, {"ca", 7}, {"ru", 8}, {"nl", 9}, {"xx", 0}, {"", 0}};
  for (auto [code, n] : numbers) EXPECT_EQ(FlagChoosser::getIdiomaNum(code), n) << code;
  Main m("xx");
  EXPECT_EQ(m.flag(), "flag_en.svg");
  m.driver->click("Canvas/Flag");
  // An unknown code borrows the English flag, but the dialog compares codes and not flags, so not
  // even the English button is highlighted.
  for (int i = 0; i < Idioma::codeCount; ++i) EXPECT_EQ(m.tint(Idioma::codes()[i]), colors::white);
}

TEST(LanguageChooser, TheFlagsChangeIsADebugLine) {
  for (bool debug : {false, true}) {
    Main m("es");
    // The switch is shared by the whole program and reached by reference, so its old value is kept
    // and put back at the end of each pass. The capture is created after the screen has opened, so
    // it holds only what the change of language writes.
    bool was = Log::debugOn();
    Log::debugOn() = debug;
    testing_support::LogCapture log;
    m.driver->click("Canvas/Flag");
    m.driver->click(kGrid + "ButtonDE");
    m.driver->frames(2);
    EXPECT_EQ(m.flag(), "flag_de.svg");
    EXPECT_EQ(log.contains("changeIdioma() de"), debug) << debug;
    Log::debugOn() = was;
  }
}

TEST(LanguageChooser, TheVoiceFollowsTheChoiceOnlyWhileReadingAloud) {
  Main m("es");
  m.driver->click("Canvas/Flag");
  m.driver->click(kGrid + "ButtonNL");
  EXPECT_EQ(Speech::instance().locale(), "") << "reading aloud is off: nothing started";
  // Closes the dialog, so that the next click reaches the button on the screen behind it.
  m.driver->key(Key::Escape);
  m.driver->click("Canvas/ButtonReadAloud");
  EXPECT_TRUE(TextToSpeechVorla::isSound());
  EXPECT_EQ(m.engine->prefs().getInt("sonido", 0), 1);
  EXPECT_EQ(m.engine->find("Canvas/ButtonReadAloud/Icon")->getComponent<Image>()->sprite, "speech_on.svg");
  EXPECT_EQ(m.engine->headless()->speech.size(), 1u) << "turning it on says so";
  m.driver->click("Canvas/Flag");
  // With reading aloud on, the choice reaches the voice at once: the code ru becomes the locale
  // ru-RU. The earlier choice of nl left the locale empty.
  m.driver->click(kGrid + "ButtonRU");
  EXPECT_EQ(Speech::instance().locale(), "ru-RU");
  EXPECT_EQ(Speech::instance().voiceLanguage(), "ru");
  // Reading aloud is not the sound switch: muting sounds leaves it on.
  m.driver->key(Key::Escape);
  m.driver->click("Canvas/ButtonSound");
  EXPECT_TRUE(TextToSpeechVorla::isSound());
  m.driver->click("Canvas/ButtonReadAloud");
  EXPECT_FALSE(TextToSpeechVorla::isSound());
  EXPECT_TRUE(m.engine->headless()->speech.empty()) << "turning it off silences at once";
  // The click on the sound button changed a mute setting shared by all sources, which would
  // otherwise stay in force for later tests.
  SoundSource::globalMute() = false;
}

namespace {
// Sets up mode, theme and coins but opens no screen. The tests do that themselves, because some
// settings, such as reading aloud, must be in place before the first question appears.
struct GameScreen : banks::Game {
  GameScreen() : banks::Game("en", 2) {
    registerScreens(*engine);
    GamePref::saveGameMode(2);
    CanvasSelectTema::tema() = "history";
    CoinsHelper::saveCoins(100);
  }
  ~GameScreen() { Speech::instance().shutdown(); }
  SpeakerButton* speaker() { return engine->find("Canvas/Question/SpeakerButton")->getComponent<SpeakerButton>(); }
  // Refers to the headless platform's own list, so a later call shows its current content. The
  // list is emptied when speech is stopped, so its size tells what is still being spoken, not how
  // much was spoken in all.
  std::vector<size_t>& spoken() { return engine->headless()->speech; }
};
}  // namespace

TEST(Speaker, ReadsTheQuestionAndTheAnswersStillInPlay) {
  GameScreen g;
  g.driver->open("GameSceneDiez");
  g.driver->frames(2);
  auto f = banks::fields(DataBaseAccess::getPreguntaActual());
  std::string expected = f[1];
  // Field 1 is the question and fields 2 to 5 are the answers. The expected text is the question
  // followed by the numbered answers, in the form: question 1: a. 2: b. 3: c. 4: d.
  for (int i = 0; i < 4; ++i) expected += " " + std::to_string(i + 1) + ": " + f[2 + i] + ".";
  EXPECT_EQ(g.speaker()->text(), expected);
  // Reading aloud is off: nothing was read when the question came.
  EXPECT_TRUE(g.spoken().empty());

  // 50:50 takes two answers out of what is read.
  g.driver->click("Canvas/ButtonHelp50");
  std::string after = g.speaker()->text();
  int removed = 0;
  for (int i = 0; i < 4; ++i) {
    auto* ba = g.engine->find("Canvas/ButtonAnswer" + std::to_string(i + 1))->getComponent<ButtonAnswer>();
    bool out = ba->look() == ButtonAnswer::Look::Removed;
    removed += out;
    // Works in both directions: a removed answer must be missing from the text and a remaining one
    // must be there. The search includes the number, so the answers left keep their places; with 1
    // and 3 gone, the text still says 2 and 4.
    EXPECT_EQ(after.find(std::to_string(i + 1) + ": " + ba->getText()) == std::string::npos, out) << i;
  }
  EXPECT_EQ(removed, 2);

  // The speaker (or F4) turns reading aloud on and reads.
  g.driver->click("Canvas/Question/SpeakerButton");
  EXPECT_TRUE(TextToSpeechVorla::isSound());
  ASSERT_EQ(g.spoken().size(), 1u);
  // A sample rate is the number of samples in one second, so this asks for more than a second of
  // sound and rules out an empty reading.
  EXPECT_GT(g.spoken()[0], static_cast<size_t>(Speech::instance().sampleRate()));
  EXPECT_EQ(g.engine->find("Canvas/Question/SpeakerButton/Icon")->getComponent<Image>()->sprite, "speech_on.svg");
  // The number of readings alone can't tell a fresh start from a key press that did nothing, since
  // it is 1 either way. The rising count of stops shows that the old reading was cut off.
  int stops = g.engine->headless()->speechStops;
  g.driver->key(Key::F4);
  EXPECT_EQ(g.spoken().size(), 1u) << "read again from the start, not queued";
  EXPECT_GT(g.engine->headless()->speechStops, stops);
}

TEST(Speaker, WhileReadingAloudEachNewQuestionIsReadAndLeavingStopsIt) {
  GameScreen g;
  // Switched on before the screen opens, so that the very first question is already read without a
  // click on the speaker.
  TextToSpeechVorla::saveSound(true);
  g.driver->open("GameSceneDiez");
  g.driver->frames(2);
  ASSERT_EQ(g.spoken().size(), 1u);
  g.driver->frames(10);
  // Ten more frames with the same question must not start it again: a reading belongs to the
  // arrival of a question, not to a frame.
  EXPECT_EQ(g.spoken().size(), 1u) << "read once";
  g.driver->click("Canvas/ButtonNewPregunta");
  g.driver->frames(2);
  EXPECT_EQ(g.spoken().size(), 1u) << "the new question cut the old one";
  EXPECT_GT(g.engine->headless()->speechStops, 1);
  g.driver->key(Key::Escape);
  g.driver->frames(2);
  // Leaving the screen empties the list, so no voice runs on over the next screen.
  EXPECT_TRUE(g.spoken().empty());
}

TEST(Speaker, EveryGameScreenCarriesIt) {
  GameScreen g;
  const std::pair<const char*, int> screens[] = {{"GameSceneSabio", 1},   {"GameSceneDiez", 2},
                                                 {"GameSceneDuelo", 3},   {"GameSceneLlamada", 4},
                                                 {"GameSceneCalculadora", 5}, {"GameSceneReto", 6}};
  for (auto [screen, mode] : screens) {
    SCOPED_TRACE(screen);
    // Opening a screen by name does not go through the route that saves the mode, so it is stored
    // first. Mode 2 is paired with GameSceneDiez here, although its route leads to
    // SelectTemaScene.
    GamePref::saveGameMode(mode);
    g.driver->open(screen);
    g.driver->frames(2);
    Element* e = g.engine->find("Canvas/Question/SpeakerButton");
    // Ends the test at once when the speaker is absent, as the lines below use the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->activeInHierarchy());
    EXPECT_FALSE(g.speaker()->text().empty()) << g.driver->text("Canvas/Question/TextQuestion");
  }
}
