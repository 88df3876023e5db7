// The challenge mode played headlessly: seven words typed from their first
// letters, wrong words, the letter help and its refusals, and the finish.
#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "modes/CanvasGameReto.h"
#include "modes/CurrentQuestion.h"
#include "platform/InputField.h"
#include "platform/Text.h"
#include "questions/StringUtil.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

using namespace platform;
using platform::sdk::LocalGameServices;

namespace {
struct Challenge : ModePlay {
  Challenge() : ModePlay(6, "es", 1) {}  // a seed whose first word is long enough for the letter help
  CanvasGameReto* game() { return engine->find("Canvas")->getComponent<CanvasGameReto>(); }
  std::string word(int i) {
    return CurrentQuestion::parse(game()->answers.at(static_cast<size_t>(i)), 1)->respostes.front();
  }
  std::string prefix() { return driver->text("Canvas/Prefix/TextPrefix"); }
  std::string rest(int i, size_t shown) {
    std::u32string w = text::decode(word(i));
    return text::encode(w.substr(std::min(shown, w.size())));
  }
  // The challenge screen itself, with that many coins for helps.
  void openWithCoins(int coins) {
    GamePref::saveGameMode(6);
    CoinsHelper::saveCoins(coins);
    driver->open("GameSceneReto");
    driver->frames(1);
  }
  void typeAndCheck(const std::string& t) {
    game()->inputField->clear();
    driver->type(t);
    driver->key(Key::Enter);
  }
};
}  // namespace

TEST(ChallengeGame, AWholeGameFromTheMainScreen) {
  Challenge g;
  g.driver->open("MainScene");
  g.driver->click("Canvas/ButtonMode6");
  ASSERT_EQ(g.engine->currentScreen(), "GameSceneReto");
  g.driver->frames(1);
  CanvasGameReto* game = g.game();
  ASSERT_EQ(game->answers.size(), 7u);
  ASSERT_GT(text::decode(g.word(0)).size(), 5u) << "the letter help below needs a first word of six letters or more";
  for (int i = 0; i < 7; ++i) {
    std::string first3 = text::toUpper(text::encode(text::decode(g.word(i)).substr(0, 3)));
    EXPECT_EQ(g.button(i)->getText(), first3) << i;
  }
  EXPECT_EQ(g.prefix(), g.button(0)->getText());
  EXPECT_EQ(g.button(0)->look(), ButtonAnswer::Look::Validate);
  EXPECT_TRUE(game->inputField->isFocused()) << "the player can type at once";
  int coins = CoinsHelper::getCoins();

  // A wrong word: the wrong picture for one second, the word left in place.
  g.typeAndCheck("zzzz");
  EXPECT_TRUE(g.shown("Canvas/InputField/ImageWrong"));
  g.driver->seconds(0.95);
  EXPECT_TRUE(g.shown("Canvas/InputField/ImageWrong"));
  g.driver->seconds(0.1);
  EXPECT_FALSE(g.shown("Canvas/InputField/ImageWrong"));
  EXPECT_EQ(game->inputField->text(), "zzzz");
  // The word without its first letter is wrong too.
  g.typeAndCheck(g.rest(0, 1));
  EXPECT_TRUE(g.shown("Canvas/InputField/ImageWrong"));
  g.driver->seconds(1.1);

  // Two letters bought: five shown, 40 coins; only what follows is typed.
  g.driver->click("Canvas/ButtonHelp");
  g.driver->key(Key::F1);
  size_t shown = std::min<size_t>(5, text::decode(g.word(0)).size());
  EXPECT_EQ(text::decode(g.prefix()).size(), shown);
  EXPECT_EQ(CoinsHelper::getCoins(), coins - 20 * static_cast<int>(shown - 3));
  g.typeAndCheck(g.rest(0, shown));
  g.driver->click("Canvas/ButtonAnswer3");  // selecting waits while a word is revealed
  EXPECT_EQ(game->preguntaActual, 0);
  g.driver->seconds(1.25);
  EXPECT_EQ(g.button(0)->look(), ButtonAnswer::Look::Correct);
  EXPECT_FALSE(g.button(0)->isInteractable());
  int score = g.pointsShownRising();
  EXPECT_GT(score, 0);
  g.driver->seconds(0.75);
  EXPECT_EQ(game->preguntaActual, 1) << "the next unsolved word";
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "2/7");

  // The whole word in capitals with a trailing space; then the others, one
  // chosen out of order with its button.
  g.typeAndCheck(text::toUpper(g.word(1)) + " ");
  g.driver->seconds(2.0);
  g.driver->click("Canvas/ButtonAnswer6");
  EXPECT_EQ(game->preguntaActual, 5);
  g.typeAndCheck(g.word(5));
  g.driver->seconds(2.0);
  for (int n = 0; n < 4; ++n) {
    int i = game->preguntaActual;
    ASSERT_FALSE(game->correctes[static_cast<size_t>(i)]);
    g.typeAndCheck(g.word(i));
    g.driver->seconds(n < 3 ? 2.0 : 1.25);
  }
  score = 0;
  ASSERT_TRUE(game->isFinish());
  g.driver->seconds(1.4);
  EXPECT_EQ(g.engine->currentScreen(), "GameSceneReto");
  g.driver->seconds(0.2);
  ASSERT_EQ(g.engine->currentScreen(), "FinishScene");
  score = GamePref::getPoints();
  EXPECT_GT(score, 7 * 50);
  EXPECT_EQ(GamePref::getBestScore(), score);
  auto& client = LocalGameServices::instance();
  EXPECT_TRUE(client.isUnlocked(GPSID::achievement_supera_reto()));
  EXPECT_EQ(GamePref::getCorrectes(), 7) << "the finish screen counts the right answers";
  auto scores = client.scores(GPSID::leaderboard_reto());
  ASSERT_FALSE(scores.empty());
  EXPECT_EQ(scores.front().score, score);
}

TEST(ChallengeGame, TheLetterHelpAndItsRefusals) {
  Challenge g;
  g.openWithCoins(1000);
  // The help never goes past the whole word, and a press at full length is free.
  size_t length = text::decode(g.word(0)).size();
  for (size_t i = 0; i < length + 3; ++i) {
    g.driver->click("Canvas/ButtonHelp");
    g.driver->seconds(1.6);
  }
  EXPECT_EQ(g.prefix(), text::toUpper(g.word(0)));
  EXPECT_EQ(CoinsHelper::getCoins(), 1000 - 20 * static_cast<int>(length - 3));
  // The longer beginning stays with its word; its button keeps three letters.
  g.driver->click("Canvas/ButtonAnswer2");
  g.driver->click("Canvas/ButtonAnswer1");
  EXPECT_EQ(g.prefix(), text::toUpper(g.word(0)));
  EXPECT_EQ(text::decode(g.button(0)->getText()).size(), 3u);
  // At full length with too few coins, the coins are what is told, first.
  CoinsHelper::saveCoins(19);
  g.driver->seconds(1.6);
  g.driver->click("Canvas/ButtonHelp");
  EXPECT_EQ(g.toast(), Idioma::getText("no_coins"));
  EXPECT_EQ(CoinsHelper::getCoins(), 19);
  g.driver->seconds(1.6);
  // Too few coins: the toast, nothing revealed.
  g.driver->click("Canvas/ButtonAnswer2");
  std::string before = g.prefix();
  g.driver->click("Canvas/ButtonHelp");
  EXPECT_EQ(g.toast(), Idioma::getText("no_coins"));
  EXPECT_EQ(g.prefix(), before);
  EXPECT_EQ(CoinsHelper::getCoins(), 19);
  g.driver->seconds(1.6);
  // Nothing typed is no guess: no wrong picture, and a toast says what to do.
  g.driver->click("Canvas/ButtonValidate");
  EXPECT_FALSE(g.shown("Canvas/InputField/ImageWrong"));
  EXPECT_EQ(g.toast(), Idioma::getText("reto_escribe_palabra"));
  EXPECT_FALSE(g.game()->correctes[1]);
}

TEST(ChallengeGame, AnEmptyCheckOfAWholeShownWordIsRight) {
  Challenge g;
  g.openWithCoins(1000);
  size_t length = text::decode(g.word(0)).size();
  for (size_t i = 3; i < length; ++i) g.driver->click("Canvas/ButtonHelp");
  ASSERT_EQ(g.prefix(), text::toUpper(g.word(0)));
  g.driver->seconds(1.6);
  g.driver->key(Key::Enter);
  EXPECT_FALSE(g.shown("Canvas/InputField/ImageWrong"));
  g.driver->seconds(1.25);
  EXPECT_TRUE(g.game()->correctes[0]);
  EXPECT_EQ(g.button(0)->look(), ButtonAnswer::Look::Correct);
  EXPECT_NE(g.toast(), Idioma::getText("reto_escribe_palabra"));
}

TEST(ChallengeGame, AccentsAndCaseDoNotMatter) {
  struct Case {
    const char* answer;
    const char* typed;
    bool right;
  };
  const Case cases[] = {
      {"Málaga", "malaga", true},  {"Malaga", "málaga", true},   {"Ötvös", "OTVOS", true},
      // ñ, ç, ő, ű and ё are letters of their own, not accented ones.
      {"España", "espana", false}, {"España", "ESPAÑA", true},    {"año", "ano", false},
      {"Távcső", "tavcso", false}, {"Távcső", "tavcső", true},    {"Győr", "gyor", false},
      {"Fűzfa", "fuzfa", false},   {"Ёлка", "елка", false},        {"Ёлка", "ёлка", true},
      {"Façade", "facade", false}, {"Façade", "FAÇADE", true},
      {"Málaga", "alaga", false},  {"Berlin", "berlín ", true},   {"Berlin", "Berl", false},
      // No-break spaces and the marks they set apart, typographic apostrophes.
      {"Guernica", "«\u00A0guernica\u00A0»", true}, {"Rome\u202F!", "rome", true},
      {"Aujourd’hui", "aujourdhui", true},         {"aujourd'hui", "Aujourd’hui", true},
      {"Rome", "Rom\u00A0", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CanvasGameReto::sameWord(c.typed, c.answer), c.right)
        << c.answer << " / " << c.typed;
}
