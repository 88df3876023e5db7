// The calculator mode played headlessly from the main screen to the finish
// screen: typing on the pad and the keyboard, wrong results judged again,
// the help's halved points, and the exact timing of the finish.
#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "modes/CanvasGameCalculadora.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

using namespace platform;
using platform::sdk::LocalGameServices;

namespace {
struct Calculator : ModePlay {
  Calculator() : ModePlay(5) {}
  CanvasGameCalculadora* game() { return engine->find("Canvas")->getComponent<CanvasGameCalculadora>(); }
  std::string typed() { return driver->text("Canvas/Answer/TextAnswer"); }
  ButtonAnswer* step(int n) { return driver->require("Canvas/Step" + std::to_string(n)).getComponent<ButtonAnswer>(); }
  void type(int value) {
    for (char ch : std::to_string(value)) driver->click("Canvas/ButtonNum" + std::string(1, ch));
  }
  void typeKeys(int value) {
    for (char ch : std::to_string(value)) driver->key(keyFromName(std::string(1, ch)));
  }
};
}  // namespace

TEST(CalculatorGame, AWholeGameFromTheMainScreen) {
  Calculator g;
  g.driver->open("MainScene");
  g.driver->click("Canvas/ButtonMode5");
  ASSERT_EQ(g.engine->currentScreen(), "GameSceneCalculadora");
  g.driver->frames(1);
  CanvasGameCalculadora* game = g.game();
  ASSERT_EQ(game->operacions.size(), 8u);
  EXPECT_EQ(GamePref::getPoints(), 0);
  int coins = CoinsHelper::getCoins();

  // Step 1 shows the start, the symbol and the number; the marker is current.
  int start = std::stoi(game->operacions[0]);
  int second = std::stoi(game->operacions[1].substr(2));
  EXPECT_EQ(g.driver->text("Canvas/Question/TextQuestion"), std::to_string(start) + " + " + std::to_string(second));
  EXPECT_EQ(g.step(1)->look(), ButtonAnswer::Look::Validate);
  EXPECT_EQ(game->correctAnswer, start + second);

  // A wrong result: judged after 0.3 s, the wrong picture for 0.8 s, the digits kept.
  g.driver->seconds(2.0);
  g.type(game->correctAnswer + 1);
  g.driver->click("Canvas/ButtonConfirm");
  g.driver->seconds(0.25);
  EXPECT_FALSE(g.shown("Canvas/Answer/ImageIncorrect"));
  g.driver->seconds(0.1);
  EXPECT_TRUE(g.shown("Canvas/Answer/ImageIncorrect"));
  EXPECT_EQ(g.step(1)->look(), ButtonAnswer::Look::Incorrect);
  g.driver->click("Canvas/ButtonConfirm");  // while judging: ignored
  g.driver->seconds(0.8);
  EXPECT_FALSE(g.shown("Canvas/Answer/ImageIncorrect"));
  EXPECT_EQ(g.step(1)->look(), ButtonAnswer::Look::Normal);
  EXPECT_EQ(g.typed(), std::to_string(game->correctAnswer + 1));
  // The same digits again are judged again.
  g.driver->click("Canvas/ButtonConfirm");
  g.driver->seconds(0.35);
  EXPECT_TRUE(g.shown("Canvas/Answer/ImageIncorrect"));
  g.driver->seconds(0.8);

  // Right, with the keyboard: judged 4.6 s after the screen opened, when
  // the clock (which starts after a second) has counted 4 s: 1000 - 4 x 10.
  g.driver->key(Key::Delete);
  EXPECT_EQ(g.typed(), "");
  g.typeKeys(game->correctAnswer);
  g.driver->key(Key::Enter);
  g.driver->seconds(0.35);
  EXPECT_EQ(g.step(1)->look(), ButtonAnswer::Look::Correct);
  EXPECT_EQ(g.pointsShownRising(), 960);
  int score = 960;
  g.driver->seconds(0.7);
  EXPECT_EQ(game->numOperacion, 2);
  EXPECT_EQ(g.step(2)->look(), ButtonAnswer::Look::Validate);
  EXPECT_EQ(GamePref::getPoints(), score) << "the points landed and were stored";

  // Step 2: the help writes the result for 20 coins; a wrong result typed
  // over it is still judged wrong, and the right one then earns half.
  g.driver->click("Canvas/ButtonHelp");
  EXPECT_EQ(g.typed(), std::to_string(game->correctAnswer));
  EXPECT_EQ(CoinsHelper::getCoins(), coins - 20);
  g.driver->click("Canvas/ButtonHelp");  // nothing more to buy on this step
  EXPECT_EQ(CoinsHelper::getCoins(), coins - 20);
  g.driver->seconds(1.6);
  g.driver->click("Canvas/ButtonDeleteAll");
  g.type(game->correctAnswer + 3);
  g.driver->click("Canvas/ButtonConfirm");
  g.driver->seconds(1.15);
  g.driver->key(Key::Backspace);
  g.driver->key(Key::Backspace);
  g.driver->key(Key::Backspace);
  EXPECT_EQ(g.typed(), "");
  g.type(game->correctAnswer);
  int before = GamePref::getPoints();
  g.driver->click("Canvas/ButtonConfirm");
  g.driver->seconds(0.35);
  int helped = g.pointsShownRising();
  // Judged 8.4 s in: half of 1000 - 8 x 10.
  EXPECT_EQ(helped, 460);
  score += helped;
  g.driver->seconds(0.7);
  EXPECT_EQ(GamePref::getPoints(), before + helped);

  // Steps 3 to 7 right at once; the finish screen exactly 2 s after the last confirm.
  for (int n = 3; n <= 7; ++n) {
    SCOPED_TRACE("step " + std::to_string(n));
    ASSERT_EQ(game->numOperacion, n);
    g.type(game->correctAnswer);
    g.driver->click("Canvas/ButtonConfirm");
    if (n < 7) {
      g.driver->seconds(0.35);
      score += g.pointsShownRising();
      g.driver->seconds(0.7);
    }
  }
  g.driver->seconds(0.35);
  score += g.pointsShownRising();
  g.driver->seconds(1.6);
  EXPECT_EQ(g.engine->currentScreen(), "GameSceneCalculadora");
  EXPECT_EQ(g.driver->text("Canvas/Question/TextQuestion"), "");
  g.driver->seconds(0.1);
  ASSERT_EQ(g.engine->currentScreen(), "FinishScene");
  EXPECT_EQ(GamePref::getPoints(), score);
  EXPECT_EQ(GamePref::getBestScore(), score);

  auto& client = LocalGameServices::instance();
  EXPECT_TRUE(client.isUnlocked(GPSID::achievement_supera_calculadora()));
  EXPECT_EQ(GamePref::getCorrectes(), 7) << "the finish screen counts the right answers";
  // The award is in the wallet from the finish screen's first frame; the
  // counter gets there with the rain.
  int atFinish = CoinsHelper::getCoins();
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), std::to_string(atFinish - 20));
  g.driver->seconds(4);
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), std::to_string(atFinish));
  g.driver->click("Canvas/ButtonBack");
  g.driver->frames(2);
  EXPECT_EQ(CoinsHelper::getCoins(), atFinish);
  auto scores = client.scores(GPSID::leaderboard_calculadora());
  ASSERT_FALSE(scores.empty());
  EXPECT_EQ(scores.front().score, score);
}

TEST(CalculatorGame, ThePadAndItsRefusals) {
  Calculator g;
  GamePref::saveGameMode(5);
  CoinsHelper::saveCoins(19);
  g.driver->open("GameSceneCalculadora");
  g.driver->frames(1);
  // The pad holds six digits at most: every result fits, nothing overflows.
  for (int i = 0; i < 9; ++i) g.driver->click("Canvas/ButtonNum9");
  EXPECT_EQ(g.typed(), "999999");
  g.driver->click("Canvas/ButtonConfirm");
  g.driver->seconds(0.35);
  EXPECT_TRUE(g.shown("Canvas/Answer/ImageIncorrect")) << "judged wrong, not stuck";
  g.driver->seconds(0.8);
  EXPECT_FALSE(g.game()->validar);
  // Delete one, clear, and confirm with nothing typed: ignored.
  g.driver->click("Canvas/ButtonDeleteOne");
  EXPECT_EQ(g.typed(), "99999");
  g.driver->click("Canvas/ButtonDeleteAll");
  g.driver->click("Canvas/ButtonConfirm");
  g.driver->seconds(0.35);
  EXPECT_FALSE(g.shown("Canvas/Answer/ImageIncorrect"));
  // Too few coins: the toast, nothing written, nothing charged.
  g.driver->key(Key::F1);
  EXPECT_EQ(g.toast(), Idioma::getText("no_coins"));
  EXPECT_EQ(g.typed(), "");
  EXPECT_EQ(CoinsHelper::getCoins(), 19);
}

TEST(CalculatorGame, SymbolsAPlayerReads) {
  EXPECT_EQ(CanvasGameCalculadora::getOp(1), "+");
  EXPECT_EQ(CanvasGameCalculadora::getOp(2), "\xE2\x88\x92");
  EXPECT_EQ(CanvasGameCalculadora::getOp(3), "\xC3\x97");
  EXPECT_EQ(CanvasGameCalculadora::getOp(4), "\xC3\xB7");
  EXPECT_EQ(CanvasGameCalculadora::getOp(4, 84, 7), 12);
  EXPECT_EQ(CanvasGameCalculadora::getOp(2, 23, 12), 11);
}
