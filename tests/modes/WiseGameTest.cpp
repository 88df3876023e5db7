#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "modes/AnswerSet.h"
#include "modes/HelpPayment.h"
#include "modes/CanvasGameSabio.h"
#include "modes/QuestionGame.h"
#include "modes/Timer.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

using namespace platform;
using platform::sdk::LocalGameServices;

namespace {
struct Wise : ModePlay {
  Wise() : ModePlay(0) {}
  Timer* timer() { return engine->find("Canvas")->getComponent<Timer>(); }
  CanvasGameSabio* game() { return engine->find("Canvas")->getComponent<CanvasGameSabio>(); }
  // Answers and follows the reveal up to the next question: the points shown.
  int answer(bool right) {
    // Must be read before the click, as the question is replaced by the end of this call. With two
    // answers, 1 - c is the other one: 0 and 1 swap.
    int c = correct();
    driver->click(answerPath(right ? c : 1 - c));
    // Just past the reveal delay, so the looks have changed but the next question has not come
    // yet.
    driver->seconds(AnswerSet::kRevealDelay + 0.05);
    EXPECT_EQ(button(c)->look(), ButtonAnswer::Look::Correct);
    if (!right) { EXPECT_EQ(button(1 - c)->look(), ButtonAnswer::Look::Incorrect); }
    int shown = pointsShownRising();
    EXPECT_EQ(risingIsGreen(), right);
    // Waits long enough for the next question, so the caller can answer again at once.
    driver->seconds(QuestionGame::kNextAfter);
    return shown;
  }
};
}  // namespace

TEST(WiseGame, AWholeGameFromTheMainScreenToTheFinishScreen) {
  Wise g;
  g.driver->open("MainScene");
  ASSERT_EQ(CoinsHelper::getCoins(), 250);
  g.driver->click("Canvas/ButtonMode1");
  ASSERT_EQ(g.engine->currentScreen(), "GameSceneSabio");
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "0");
  EXPECT_EQ(g.driver->text("Canvas/TimeBarBack/TextTime"), "60");
  EXPECT_EQ(g.engine->find("Canvas/ButtonAnswer3"), nullptr);
  EXPECT_EQ(g.engine->find("Canvas/ButtonHelp50"), nullptr);  // no 50:50 on two answers
  g.driver->seconds(0.5);
  auto& client = LocalGameServices::instance();

  // A wrong answer at 0: "-100" rises, the score stays 0 and 0 is stored.
  EXPECT_EQ(g.answer(false), -100);
  EXPECT_EQ(g.driver->text("Canvas/Score"), "0");
  EXPECT_EQ(GamePref::getPoints(), 0);
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "0");

  // The helps: the audience (largest share on the right answer), a new
  // question, the 50% help refused for free, and no coins.
  int coins = CoinsHelper::getCoins();
  g.driver->key(Key::F2);
  int right = std::stoi(g.driver->text(ModePlay::answerPath(g.correct()) + "/Public"));
  int other = std::stoi(g.driver->text(ModePlay::answerPath(1 - g.correct()) + "/Public"));
  EXPECT_GT(right, other);
  EXPECT_EQ(CoinsHelper::getCoins(), coins - 20);
  g.driver->seconds(1.6);
  std::string question = g.driver->text("Canvas/Question/TextQuestion");
  g.driver->click("Canvas/ButtonNewPregunta");
  EXPECT_NE(g.driver->text("Canvas/Question/TextQuestion"), question);
  EXPECT_EQ(g.driver->text("Canvas/ButtonAnswer1/Public"), "");  // reset with the new question
  EXPECT_EQ(CoinsHelper::getCoins(), coins - 40);
  g.driver->seconds(1.6);
  g.game()->buttonClickHelp50();
  EXPECT_EQ(g.toast(), Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"));
  EXPECT_EQ(g.openAnswers(2), 2);
  EXPECT_EQ(CoinsHelper::getCoins(), coins - 40);
  g.driver->seconds(1.6);
  CoinsHelper::saveCoins(19);
  for (Key help : {Key::F2, Key::F3}) {
    g.driver->key(help);
    EXPECT_EQ(g.toast(), Idioma::getText("no_coins"));
    EXPECT_EQ(CoinsHelper::getCoins(), 19);
    g.driver->seconds(1.6);
  }
  CoinsHelper::saveCoins(200);

  // Right answers until the clock nearly ends, one wrong among them; the
  // clock keeps running through every reveal.
  int score = 0, rights = 0, answered = 0;
  float before = g.timer()->seconds;
  while (g.timer()->seconds > 3.5f) {
    bool rightOne = answered != 6;
    int shown = g.answer(rightOne);
    ++answered;
    EXPECT_EQ(shown, rightOne ? 200 : -100);
    score = std::max(0, score + shown);
    rights += rightOne;
    EXPECT_EQ(g.driver->text("Canvas/Nivell"), std::to_string(rights));
    EXPECT_EQ(GamePref::getPoints(), score);
    if (rights == 5) { EXPECT_TRUE(client.isUnlocked(GPSID::achievement_sabio__5_correctas())); }
  }
  EXPECT_LT(g.timer()->seconds, before - 30);
  ASSERT_GE(rights, 10);
  EXPECT_TRUE(client.isUnlocked(GPSID::achievement_sabio__10_correctas()));
  EXPECT_EQ(client.isUnlocked(GPSID::achievement_sabio__15_correctas()), rights >= 15);

  // The last answer is given just before the clock ends; its reveal comes
  // after, and its points still count.
  while (g.timer()->seconds > 0.5f) g.driver->frames(1);
  g.driver->click(ModePlay::answerPath(g.correct()));
  score += 200;
  ++rights;
  while (!g.timer()->isTimeFinish) g.driver->frames(1);
  double end = g.engine->clock().time();
  EXPECT_TRUE(g.shown("Canvas/TimeUp"));
  int coins2 = CoinsHelper::getCoins();
  g.driver->key(Key::F3);  // no help after the clock
  EXPECT_EQ(CoinsHelper::getCoins(), coins2);
  g.driver->seconds(QuestionGame::kNextAfter - 0.1);
  EXPECT_EQ(g.engine->currentScreen(), "GameSceneSabio");
  g.untilNextScreen();
  EXPECT_NEAR(g.engine->clock().time() - end, QuestionGame::kNextAfter, 0.1);
  ASSERT_EQ(g.engine->currentScreen(), "FinishScene");

  EXPECT_EQ(GamePref::getPoints(), score);
  EXPECT_EQ(GamePref::getBestScore(), score);
  EXPECT_EQ(g.driver->text("Canvas/Card/TextCorrectes"), "Respuestas correctas: " + std::to_string(rights));
  g.driver->frames(3);
  auto board = client.scores(GPSID::leaderboard_sabio());
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].score, score);
  // The award is in the wallet from the finish screen's first frame.
  int atFinish = CoinsHelper::getCoins();
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), std::to_string(atFinish - 20));
  g.driver->click("Canvas/ButtonBack");
  g.driver->frames(2);
  EXPECT_EQ(CoinsHelper::getCoins(), atFinish);
}

// The clock ends with no answer given: no reveal runs, and the helps are
// still refused for free until the finish screen, with the reason told.
TEST(WiseGame, NoHelpIsSoldAfterTheClockEndsWithNoAnswer) {
  Wise g;
  GamePref::saveGameMode(1);
  CoinsHelper::saveCoins(100);
  g.driver->open("GameSceneSabio");
  g.driver->frames(1);
  while (!g.timer()->isTimeFinish) g.driver->frames(1);
  g.driver->frames(1);
  ASSERT_TRUE(g.shown("Canvas/TimeUp"));
  ASSERT_FALSE(g.game()->isRevealing());
  for (const char* help : {"Canvas/ButtonPublico", "Canvas/ButtonNewPregunta"})
    EXPECT_TRUE(g.driver->require(help).getComponent<HelpButtonLooks>()->looksDisabled()) << help;
  std::string question = g.driver->text("Canvas/Question/TextQuestion");
  g.driver->key(Key::F2);
  EXPECT_EQ(g.toast(), Idioma::getText("ayuda_no_tiempo"));
  g.driver->click("Canvas/ButtonNewPregunta");
  g.driver->frames(2);
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
  EXPECT_EQ(g.driver->text("Canvas/Question/TextQuestion"), question);
  g.untilNextScreen();
  EXPECT_EQ(g.engine->currentScreen(), "FinishScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
}

TEST(WiseGame, NoQuestionRepeatsInAGame) {
  Wise g;
  GamePref::saveGameMode(1);
  g.driver->open("GameSceneSabio");
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    // The insertion reports false for a text already in the set, so a repeated question fails
    // here.
    EXPECT_TRUE(seen.insert(g.driver->text("Canvas/Question/TextQuestion")).second);
    g.answer(true);
  }
}
