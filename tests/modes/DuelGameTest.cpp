/*
 * Plays the duel mode headlessly through simulated clicks, keys and elapsed time, checking what
 * the screen shows against the stored points, the coins and the local game services. The long test
 * tries helps on each of four questions, then answers by a fixed plan. Points read from the screen
 * add up to an expected score, which is compared with the stored points after each question and
 * with the best score and leaderboard at the end. They have to be read during the reveal, before
 * the next screen opens. Two shorter tests cover leaving with Escape and the time bar.
 */
#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "modes/AnswerSet.h"
#include "modes/CanvasGameDuelo.h"
#include "modes/QuestionGame.h"
#include "platform/Image.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

using namespace platform;
using platform::sdk::LocalGameServices;

namespace {
enum class Play { Right, Wrong, TimeOut };
}

TEST(DuelGame, AWholeGameFromTheMainScreenToTheFinishScreen) {
  ModePlay g(0);
  g.driver->open("MainScene");
  ASSERT_EQ(CoinsHelper::getCoins(), 250);
  g.driver->click("Canvas/ButtonMode3");
  ASSERT_EQ(g.engine->currentScreen(), "GameSceneDuelo");
  EXPECT_EQ(GamePref::getGameMode(), 3);
  auto& client = LocalGameServices::instance();

  // Covers all three outcomes. The two right answers are what the finish screen must count at the
  // end.
  const Play plan[4] = {Play::Right, Play::Wrong, Play::TimeOut, Play::Right};
  int expectedScore = 0;
  std::vector<std::string> questions;
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(g.engine->currentScreen(), "GameSceneDuelo");
    EXPECT_EQ(g.driver->text("Canvas/Nivell"), std::to_string(level) + "/4");
    EXPECT_EQ(g.driver->text("Canvas/Score"), std::to_string(expectedScore));
    EXPECT_EQ(g.engine->find("Canvas/ButtonAnswer4"), nullptr);  // three answers
    EXPECT_EQ(banks::fields(DataBaseAccess::getPreguntaActual()).size(), 6u);
    int coins = CoinsHelper::getCoins();
    if (level == 1) {
      // 50:50 on three answers leaves only the right one; a second press is free.
      g.driver->key(Key::F1);
      EXPECT_EQ(g.openAnswers(3), 1);
      EXPECT_TRUE(g.button(g.correct())->isInteractable());
      EXPECT_EQ(CoinsHelper::getCoins(), coins - 20);
      g.driver->seconds(1.6);
      g.driver->click("Canvas/ButtonHelp50");
      EXPECT_EQ(g.toast(), Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"));
      EXPECT_EQ(CoinsHelper::getCoins(), coins - 20);
      g.driver->seconds(1.6);
    }
    if (level == 2) {
      g.driver->click("Canvas/ButtonPublico");
      int largest = 0;
      for (int i = 0; i < 3; ++i) largest = std::max(largest, std::stoi(g.driver->text(ModePlay::answerPath(i) + "/Public")));
      // The right answer must have the largest audience share; a tie for the largest also passes.
      EXPECT_EQ(std::stoi(g.driver->text(ModePlay::answerPath(g.correct()) + "/Public")), largest);
      EXPECT_EQ(CoinsHelper::getCoins(), coins - 20);
    }
    if (level == 3) {
      std::string before = g.driver->text("Canvas/Question/TextQuestion");
      g.driver->click("Canvas/ButtonHelp50");
      g.driver->click("Canvas/ButtonNewPregunta");
      EXPECT_NE(g.driver->text("Canvas/Question/TextQuestion"), before);
      EXPECT_EQ(g.openAnswers(3), 3);  // reset for the new question
      // Two helps at 20 coins each: the 50:50 spent on the discarded question is not refunded.
      EXPECT_EQ(CoinsHelper::getCoins(), coins - 40);
      g.driver->seconds(1.6);
    }
    if (level == 4) {
      g.expectHelpsNeedCoins();
    }
    // Recorded after the helps, so level 3 contributes the replacement question rather than the
    // one it discarded.
    questions.push_back(g.driver->text("Canvas/Question/TextQuestion"));

    // Read only now, because a replaced question brings its own right answer.
    int c = g.correct();
    if (plan[level - 1] == Play::Right) {
      // Relies on the digit keys having consecutive values: index 0 presses Digit1, index 2
      // presses Digit3.
      g.driver->key(static_cast<Key>(static_cast<int>(Key::Digit1) + c));
    } else if (plan[level - 1] == Play::Wrong) {
      // Picks an answer that is never the right one: 0 gives 2, 1 gives 0, 2 gives 1. The check
      // after the reveal repeats the formula to find the same button.
      g.driver->click(ModePlay::answerPath((c + 2) % 3));
    } else {
      while (!g.shown("Canvas/TimeUp")) g.driver->frames(1);  // the question's time runs out
      // When time runs out the right answer is not marked at once; it still goes through the
      // reveal delay.
      EXPECT_EQ(g.button(c)->look(), ButtonAnswer::Look::Normal);
    }
    // Helps are not sold while the answer is revealed.
    int before = CoinsHelper::getCoins();
    g.driver->key(Key::F2);
    EXPECT_EQ(CoinsHelper::getCoins(), before);
    // Goes just past the delay, so the looks and the rising points are caught before the screen
    // changes.
    g.driver->seconds(AnswerSet::kRevealDelay + 0.05);
    EXPECT_EQ(g.button(c)->look(), ButtonAnswer::Look::Correct);
    if (plan[level - 1] == Play::Wrong) { EXPECT_EQ(g.button((c + 2) % 3)->look(), ButtonAnswer::Look::Incorrect); }
    int points = g.pointsShownRising();
    if (plan[level - 1] == Play::Right) {
      EXPECT_GE(points, 50);
      EXPECT_TRUE(g.risingIsGreen());
    } else {
      EXPECT_EQ(points, 0);
      EXPECT_FALSE(g.risingIsGreen());
    }
    expectedScore += points;
    EXPECT_FALSE(client.isUnlocked(GPSID::achievement_supera_duelo()));  // only for finishing
    g.untilNextScreen();
    // Compared only once the next screen is up, when the points of this question have been stored.
    EXPECT_EQ(GamePref::getPoints(), expectedScore);
  }
  // Four questions, none repeated, whatever the answers were.
  std::sort(questions.begin(), questions.end());
  // `unique` finds only neighbouring duplicates, hence the sort before it.
  EXPECT_EQ(std::unique(questions.begin(), questions.end()), questions.end());
  ASSERT_EQ(g.engine->currentScreen(), "FinishScene");
  EXPECT_EQ(GamePref::getBestScore(), expectedScore);
  EXPECT_EQ(g.driver->text("Canvas/Card/TextCorrectes"), "Respuestas correctas: 2");
  g.driver->frames(3);
  EXPECT_TRUE(client.isUnlocked(GPSID::achievement_supera_duelo()));
  auto board = client.scores(GPSID::leaderboard_duelo());
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, expectedScore);
  // The award is in the wallet from the finish screen's first frame.
  int coins = CoinsHelper::getCoins();
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), std::to_string(coins - 20));
  // Leaves while the counter still shows 20 coins less than the wallet, to prove that cutting the
  // finish screen short loses none of the award.
  g.driver->key(Key::Escape);
  g.driver->frames(2);
  EXPECT_EQ(CoinsHelper::getCoins(), coins);
  EXPECT_EQ(g.engine->currentScreen(), "MainScene");
}

TEST(DuelGame, EscapeLeavesAQuestionForTheMainScreen) {
  ModePlay g(3);
  g.driver->open("GameSceneDuelo");
  g.driver->key(Key::Escape);
  g.driver->frames(1);
  EXPECT_EQ(g.engine->currentScreen(), "MainScene");
}

TEST(DuelGame, TheTimeBarEmptiesJustAsTheTimeIsUp) {
  ModePlay g(3);
  g.driver->open("GameSceneDuelo");
  auto* bar = g.engine->find("Canvas/TimeBarBack/TimeBar")->getComponent<Image>();
  auto* timeUp = g.engine->find("Canvas/TimeUp");
  g.driver->seconds(0.5);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "full until the clock starts";
  g.driver->seconds(1);  // half a second of thirty run
  // After 1.5 s, less the one-second start delay, the bar should be at 29.5 / 30 = 0.983. A bar
  // moving only in whole seconds would still show 1 and miss the tolerance.
  EXPECT_NEAR(bar->fillAmount, 29.5f / 30, 0.01f) << "moving within the second";
  // Frame by frame to the time-out: the bar never sits empty while an answer still counts.
  double waited = 1.5;
  float before = bar->fillAmount, last = before;  // two frames and one frame before
  // The 40-second cap ends the loop if the time-out never comes; the assertion after it then
  // fails.
  while (!timeUp->activeSelf() && waited < 40) {
    // Shifts the readings before each frame, so on exit `last` is the fill one frame before the
    // time-out and `before` the fill two frames before.
    before = last;
    last = bar->fillAmount;
    g.driver->frames(1);
    waited += 1.0 / 60;
  }
  ASSERT_TRUE(timeUp->activeSelf());
  // The time-out is due near 31 s, the one-second delay plus thirty, so this catches a clock that
  // ends early.
  EXPECT_GT(waited, 30.5);
  // Two frames before the end about 2 / 60 / 30 = 0.001 of the bar is left: still above zero, yet
  // well under the 0.01 limit.
  EXPECT_GT(before, 0);
  EXPECT_LT(before, 0.01f);
  EXPECT_LT(last, 0.01f);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
}
