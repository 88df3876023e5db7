/*
 * Plays the ten-question mode through the simulated driver, with clicks, keys and passing seconds,
 * and compares the labels on screen with the stored coins, points and level. One test goes from
 * the main screen to the finish screen, while others open the question screen directly or call the
 * audience draw on its own. The theme, the wallet and the game progress are reached through static
 * calls, so a test that skips the menus has to set them before it opens the screen.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "modes/AnswerSet.h"
#include "modes/ButtonAnswer.h"
#include "modes/CanvasGame.h"
#include "modes/CanvasSelectTema.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/sdk/GameServices.h"
#include "screens/Screens.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

using namespace platform;
using platform::sdk::LocalGameServices;

namespace {
struct TenQuestions : ModePlay {
  TenQuestions() : ModePlay(0) {}
  // The game screen of a "historia" game at level 1, with coins to spend.
  void openQuestion(int coins = 100) {
    // Stands in for the menu steps: the mode that ButtonMode2 starts and the theme must be in
    // place before the screen opens, because its question is drawn for that theme.
    GamePref::saveGameMode(2);
    CanvasSelectTema::tema() = "historia";
    CoinsHelper::saveCoins(coins);
    driver->open("GameSceneDiez");
  }
  // The base name must be qualified: this overload hides it, so a plain openAnswers(4) would not
  // compile.
  int openAnswers() { return ModePlay::openAnswers(4); }
};

// How a level ends. Wrong and TimeOut both earn 0 points, but only Wrong leaves an answer with the
// Incorrect look.
enum class Play { Right, Wrong, TimeOut };
}  // namespace

// Played twice, leaving the finish screen at once and after 4 seconds, since the coins must come
// out the same whether or not the coin animation was watched.
TEST(TenQuestionGame, AWholeGameFromTheMainScreenToTheFinishScreen) {
  for (bool leaveAtOnce : {false, true}) {
    TenQuestions g;
    g.driver->open("MainScene");
    ASSERT_EQ(CoinsHelper::getCoins(), 250);
    g.driver->click("Canvas/ButtonMode2");
    ASSERT_EQ(g.engine->currentScreen(), "SelectTemaScene");
    EXPECT_FALSE(CanvasSelectTema::tema().has_value());
    std::string shown = g.driver->text("Canvas/ButtonTema1");
    g.driver->click("Canvas/ButtonTema1");
    ASSERT_EQ(g.engine->currentScreen(), "GameSceneDiez");
    ASSERT_TRUE(CanvasSelectTema::tema().has_value());
    // The button shows the theme with a capital while tema() keeps it as stored, so the stored one
    // is capitalised before comparing.
    EXPECT_EQ(StringUtil::firtsCapital(*CanvasSelectTema::tema()), shown);

    // Seven right, two wrong and one time-out. Seven lies between the achievements for 5 and for 8
    // right answers, so the end of the game can check both an unlocked and a locked one.
    const Play plan[10] = {Play::Right, Play::Wrong, Play::TimeOut, Play::Right, Play::Right,
                           Play::Right, Play::Wrong, Play::Right,   Play::Right, Play::Right};
    int expectedScore = 0, rights = 0;
    for (int level = 1; level <= 10; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      ASSERT_EQ(g.engine->currentScreen(), "GameSceneDiez");
      EXPECT_EQ(g.driver->text("Canvas/Nivell"), std::to_string(level) + "/10");
      EXPECT_EQ(GamePref::getNivell(), level);
      EXPECT_EQ(g.driver->text("Canvas/Score"), std::to_string(expectedScore));
      std::string question = g.driver->text("Canvas/Question/TextQuestion");
      EXPECT_NE(question.find(*CanvasSelectTema::tema()), std::string::npos) << question;

      // Helps, each with its refusal, spread over the game.
      if (level == 4) {
        int before = CoinsHelper::getCoins();
        g.driver->click("Canvas/ButtonHelp50");
        EXPECT_EQ(g.openAnswers(), 2);
        EXPECT_TRUE(g.button(g.correct())->isInteractable());
        EXPECT_EQ(CoinsHelper::getCoins(), before - 20);
        // Waiting here also makes sure that the toast read below is the refusal of the second
        // click.
        g.driver->seconds(1.6);  // the coin toast, if any, is gone
        g.driver->click("Canvas/ButtonHelp50");
        EXPECT_EQ(g.toast(), Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"));
        EXPECT_EQ(CoinsHelper::getCoins(), before - 20);
        g.driver->seconds(1.6);
      }
      if (level == 5) {
        g.driver->click("Canvas/ButtonPublico");
        int sum = 0, largest = 0, at = -1;
        for (int i = 0; i < 4; ++i) {
          std::string pct = g.driver->text(g.answerPath(i) + "/Public");
          ASSERT_FALSE(pct.empty());
          int v = std::stoi(pct);
          sum += v;
          if (v > largest) largest = v, at = i;
        }
        // Only the sum is checked: at level 5 the largest share may fall on a wrong answer.
        EXPECT_EQ(sum, 100);
        (void)at;
      }
      if (level == 6) {
        std::string before = DataBaseAccess::getPreguntaActual();
        // Closing two answers first is what gives the count of four below its meaning: the new
        // question must have opened them again.
        g.driver->click("Canvas/ButtonHelp50");
        g.driver->click("Canvas/ButtonNewPregunta");
        EXPECT_NE(DataBaseAccess::getPreguntaActual(), before);
        EXPECT_EQ(g.openAnswers(), 4);  // reset: the 50% help works again
        g.driver->seconds(1.6);
      }
      if (level == 7) {
        g.expectHelpsNeedCoins();
      }

      // Read after the helps, because the new question bought at level 6 can have its right answer
      // in another place.
      int c = g.correct();
      int points = 0;
      double started = g.engine->clock().time();
      if (plan[level - 1] == Play::Right) {
        g.driver->click(g.answerPath(c));
        ++rights;
      } else if (plan[level - 1] == Play::Wrong) {
        // The next answer, wrapping round: for c = 3 this is answer 0. Levels 4 and 6, where the
        // 50% help closes answers, are planned Right, so no closed answer is clicked there.
        g.driver->click(g.answerPath((c + 1) % 4));
      } else {
        // No answer: the question's time runs out (timed from the moment it does,
        // as the rising points are seen only until they reach the score).
        for (double t = 0; t < 31.6 && !g.shown("Canvas/TimeUp"); t += 0.05) g.driver->seconds(0.05);
        EXPECT_TRUE(g.shown("Canvas/TimeUp"));
        // These 0.35 s and the 1.2 s below add up to the 1.55 s waited after a click, so the
        // reveal is checked at the same moment in each case.
        g.driver->seconds(0.35);  // a time-out is not a choice: nothing blinks
        EXPECT_EQ(g.button(c)->look(), ButtonAnswer::Look::Normal);
      }
      (void)started;
      // The reveal 1.5 s after the answer: right look on the right answer.
      g.driver->seconds(plan[level - 1] == Play::TimeOut ? 1.2 : 1.55);
      EXPECT_EQ(g.button(c)->look(), ButtonAnswer::Look::Correct);
      if (plan[level - 1] == Play::Wrong) {
        EXPECT_EQ(g.button((c + 1) % 4)->look(), ButtonAnswer::Look::Incorrect);
      }
      // The points are read from the screen, not computed here. The running sum is then checked
      // against the stored points and, on the next level, against the score label.
      points = g.pointsShownRising();
      if (plan[level - 1] != Play::Right) {
        EXPECT_EQ(points, 0);
      } else {
        EXPECT_GE(points, 50);
      }
      expectedScore += points;
      EXPECT_EQ(g.engine->prefs().getInt("sabio_correctes"), rights);
      g.untilNextScreen();
      EXPECT_EQ(GamePref::getPoints(), expectedScore);
    }
    ASSERT_EQ(g.engine->currentScreen(), "FinishScene");
    EXPECT_EQ(g.engine->prefs().getInt("sabio_correctes"), 7);
    // Holds in the second pass only if the best score starts afresh with each game; a higher one
    // kept from the first pass would fail here.
    EXPECT_EQ(GamePref::getBestScore(), expectedScore);
    EXPECT_NE(g.driver->text("Canvas/Card/TextBest").find(std::to_string(expectedScore)), std::string::npos);
    EXPECT_EQ(g.driver->text("Canvas/Card/TextCorrectes"), "Respuestas correctas: 7");
    auto& client = LocalGameServices::instance();
    for (auto* a : {"achievement_10_preguntas__3_correctas", "achievement_10_preguntas__5_correctas"})
      EXPECT_TRUE(client.isUnlocked(GPSID::byName(a))) << a;
    EXPECT_FALSE(client.isUnlocked(GPSID::achievement_10_preguntas__8_correctas()));
    // The award is in the wallet from the finish screen's first frame.
    int coinsAtFinish = CoinsHelper::getCoins();
    // The label starts 20 behind the wallet and has caught up once the player goes back, even when
    // leaving at once.
    EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), std::to_string(coinsAtFinish - 20));
    if (!leaveAtOnce) g.driver->seconds(4);
    g.driver->click("Canvas/ButtonBack");
    g.driver->frames(2);
    EXPECT_EQ(CoinsHelper::getCoins(), coinsAtFinish) << (leaveAtOnce ? "left at once" : "after the rain");
    EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), std::to_string(coinsAtFinish));
    auto scores = client.scores(GPSID::leaderboard_10_preguntas());
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.front().score, expectedScore);
  }
}

TEST(TenQuestionGame, AudienceSharesAddUpAndFavourTheRightAnswerEarly) {
  banks::Game g("es", 2, 99);
  int rightAtLevel5 = 0;
  for (int draw = 0; draw < 2000; ++draw) {
    int correct = draw % 4;
    auto early = AnswerSet::audienceShares(1 + draw % 4, correct, 4);
    ASSERT_EQ(std::accumulate(early.begin(), early.end(), 0), 100);
    int largest = *std::max_element(early.begin(), early.end());
    ASSERT_EQ(early[correct], largest);
    for (int v : early) ASSERT_GE(v, 1);
    auto later = AnswerSet::audienceShares(5, correct, 4);
    ASSERT_EQ(std::accumulate(later.begin(), later.end(), 0), 100);
    // Adds 1 when the right answer has the largest share; a tie for the largest counts too.
    rightAtLevel5 += later[correct] == *std::max_element(later.begin(), later.end());
  }
  // Right in about 71 of 101 draws (plus the times chance puts it there).
  EXPECT_GT(rightAtLevel5, 2000 * 0.65);
  // The bounds are 1300 and 1700 of 2000. 71 of 101 gives about 1406, and if chance favours the
  // right answer in a quarter of the other draws, about 1555.
  EXPECT_LT(rightAtLevel5, 2000 * 0.85);
}

TEST(TenQuestionGame, OneFinishPerQuestionAndNoPaidQuestionDuringTheReveal) {
  TenQuestions g;
  g.openQuestion();
  int c = g.correct();
  g.driver->click(g.answerPath(c));
  // Called by hand while the click's reveal is already running. It must change nothing: a second
  // finish could raise the level to 3.
  g.engine->find("Canvas")->getComponent<CanvasGame>()->finish();  // a time-out arriving late
  g.driver->click("Canvas/ButtonNewPregunta");
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
  g.untilNextScreen();
  EXPECT_EQ(GamePref::getNivell(), 2);  // raised once
  // Counted as well as the level, since a screen opened again at the same level would otherwise go
  // unnoticed.
  int loads = g.engine->screenLoads();
  g.driver->seconds(1);  // a second routine would reopen the screen about now
  EXPECT_EQ(g.engine->screenLoads(), loads);
  EXPECT_EQ(GamePref::getNivell(), 2);
}

TEST(TenQuestionGame, QuestionsThatCannotLoadAreToldNotCrashed) {
  TenQuestions g;
  GamePref::saveGameMode(2);
  // Must come before the first screen opens, so that the theme list already fails to load.
  // openQuestion() is not used here for the same reason.
  DataBaseAccess::setArchiveFolder(g.data() / "nowhere");
  g.driver->open("SelectTemaScene");
  EXPECT_TRUE(g.engine->find("Canvas/TextError")->activeSelf());
  EXPECT_EQ(g.driver->text("Canvas/TextError"), Idioma::getText("error_preguntas"));
  // Set by hand to reach the question screen without picking a theme from the failed list.
  CanvasSelectTema::tema() = "historia";
  CoinsHelper::saveCoins(100);
  g.driver->open("GameSceneDiez");
  EXPECT_TRUE(g.engine->find("Canvas/TextError")->activeSelf());
  // The message takes the answers' place; nothing is drawn over it.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(g.shown(g.answerPath(i)));
  // Keys and buttons are both tried, as either way could sell a help or choose an answer.
  for (Key k : {Key::Digit1, Key::F1, Key::F2, Key::F3}) g.driver->key(k);
  for (const char* help : {"Canvas/ButtonHelp50", "Canvas/ButtonPublico", "Canvas/ButtonNewPregunta"})
    g.driver->click(help);
  EXPECT_EQ(CoinsHelper::getCoins(), 100);  // no help is sold on this screen
  // Longer than the 31.6 s within which a normal question times out, so a clock left running would
  // have ended by now.
  g.driver->seconds(40);
  EXPECT_EQ(g.engine->currentScreen(), "GameSceneDiez");  // nothing to reveal, no crash
  g.driver->key(Key::Escape);
  EXPECT_EQ(g.engine->currentScreen(), "MainScene");
}

TEST(TenQuestionGame, PlayableFromTheKeyboard) {
  TenQuestions g;
  g.openQuestion();
  g.driver->key(Key::F1);  // 50:50
  EXPECT_EQ(g.openAnswers(), 2);
  g.driver->seconds(1.6);
  g.driver->key(Key::F2);  // the audience
  EXPECT_FALSE(g.driver->text("Canvas/ButtonAnswer1/Public").empty());
  g.driver->seconds(1.6);
  std::string before = DataBaseAccess::getPreguntaActual();
  g.driver->key(Key::F3);  // a new question
  EXPECT_NE(DataBaseAccess::getPreguntaActual(), before);
  // Three helps at 20 coins each: 100 - 60 = 40.
  EXPECT_EQ(CoinsHelper::getCoins(), 40);
  int c = g.correct();
  // Relies on the digit keys being consecutive in Key: c = 2 gives Digit3, the third answer.
  g.driver->key(static_cast<Key>(static_cast<int>(Key::Digit1) + c));
  g.driver->seconds(1.55);
  EXPECT_EQ(g.button(c)->look(), ButtonAnswer::Look::Correct);
}
