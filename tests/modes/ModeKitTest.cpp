/*
 * Checks the parts the game modes share: the question string, the mode table, the answer buttons,
 * the timing of a reveal and the sale of helps. The string and table tests call their functions
 * directly, while the timing and help tests open the ten-question screen and drive it with clicks,
 * keys and simulated seconds. Those follow one path: a click starts a blink, the reveal shows
 * points, and then the next screen loads. Most waits add a small margin to the moment they aim at,
 * so a changed delay in the game needs the waits here checked too.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "language/Idioma.h"
#include "modes/AnswerSet.h"
#include "modes/CanvasGame.h"
#include "modes/CanvasSelectTema.h"
#include "modes/CurrentQuestion.h"
#include "shell/GameModes.h"
#include "modes/HelpPayment.h"
#include "questions/DataBaseAccess.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"
#include "tests/modes/ModePlay.h"

using namespace platform;

// The fields are difficulty, question, the answers and the position of the right one, counted from
// zero: in the first string the final 1 means Madrid. The second argument is the number of answers
// the caller needs; without it the parser takes as many as it finds, three in the last good case.
TEST(CurrentQuestionString, ReadsAnyNumberOfAnswersAndRefusesBadStrings) {
  auto four = CurrentQuestion::parse("2;Capital?;Roma;Madrid;París;Lisboa;1", 4);
  ASSERT_TRUE(four);
  EXPECT_EQ(four->dificultat, 2);
  EXPECT_EQ(four->pregunta, "Capital?");
  EXPECT_EQ(four->respostes, (std::vector<std::string>{"Roma", "Madrid", "París", "Lisboa"}));
  EXPECT_EQ(four->correct, 1);
  auto two = CurrentQuestion::parse("1;Q;a;b;1", 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->respostes.size(), 2u);
  auto any = CurrentQuestion::parse("1;Q;a;b;c;2");
  ASSERT_TRUE(any);
  EXPECT_EQ(any->respostes.size(), 3u);
  EXPECT_EQ(any->correct, 2);

  // Each row pairs a string with the answer count asked for, so a well-formed string can still be
  // refused, as the second row is. A position equal to the number of answers, 4 of 4, is already
  // out of range.
  struct Bad {
    const char* text;
    int answers;
  } bad[] = {
      {"", 4},                        // nothing stored
      {"1;Q;a;b;c;2", 4},             // three answers where four are expected
      {"1;Q;a;b;c;d;e;2", 4},         // five
      {"1;Q;0", 0},                   // no answer at all
      {"1;Q;a;b;c;d;4", 4},           // the right answer is not on a button
      {"1;Q;a;b;c;d;-1", 4},
      {"1;Q;a;b;c;d;x", 4},           // not a number
      {"1;Q;a;b;c;d;2x", 4},
      {"1;Q;a;b;c;d;", 4},
      {"one;Q;a;b;c;d;2", 4},
      {"1;Q;a;b;c;d;99999999999", 4},  // out of range
  };
  for (const Bad& b : bad) EXPECT_FALSE(CurrentQuestion::parse(b.text, b.answers)) << b.text;
}

TEST(ModeTable, EveryReaderTakesItsFactsFromTheTable) {
  banks::Game g("es", 0);
  for (int mode = 0; mode <= 7; ++mode) {
    const GameModeInfo* info = GameModes::find(mode);
    GamePref::saveGameMode(mode);
    // A mode the table does not know falls back to the ten-question screen and the ordinary bank
    // instead of failing.
    if (!info) {
      EXPECT_EQ(SceneManagerVorla::selectGame(mode), "GameSceneDiez");
      EXPECT_EQ(DataBaseAccess::getName(), "ES");
      continue;
    }
    EXPECT_EQ(SceneManagerVorla::selectGame(mode), info->firstScreen);
    // Modes 4 and 6 read a bank of their own, whose name puts "SOLA_" before the language.
    EXPECT_EQ(DataBaseAccess::getName(), (mode == 4 || mode == 6) ? "SOLA_ES" : "ES") << mode;
  }
  EXPECT_EQ(GameModes::all().size(), 6u);
  EXPECT_EQ(GameModes::find(1)->gameScreen, "GameSceneSabio");
  EXPECT_EQ(GameModes::find(3)->gameScreen, "GameSceneDuelo");
}

TEST(AnswerSetButtons, NoPositionReachesAButtonTheScreenDoesNotHave) {
  ModePlay g(2);
  CanvasSelectTema::tema() = "historia";
  g.driver->open("GameSceneDiez");
  AnswerSet three;
  // Only three of the four buttons on this screen are handed over, so a position of 3 would have a
  // real button to hit if the set did not limit it. Positions that are too high or negative all
  // end at the last button held, and an empty set gives null.
  for (int i = 0; i < 3; ++i) three.buttons.push_back(g.button(i));
  for (int pos : {3, 4, 7, -1, -5}) EXPECT_EQ(three.getButton(pos), g.button(2)) << pos;
  EXPECT_EQ(three.getButton(1), g.button(1));
  EXPECT_EQ(AnswerSet().getButton(0), nullptr);
  // The 50% help on three answers leaves only the right one, wherever it is.
  for (int correct = 0; correct < 3; ++correct) {
    // Reopens the buttons closed in the previous pass; otherwise the count of open ones would
    // carry over.
    three.reset();
    // Three answers have exactly two wrong ones, so removing two must leave one open.
    three.removeWrong(correct, 2);
    EXPECT_EQ(three.openCount(), 1);
    EXPECT_TRUE(three.getButton(correct)->isInteractable());
  }
}

TEST(AnswerSetAudience, TheLargestShareIsOnTheRightAnswerForTwoThreeAndFourAnswers) {
  banks::Game g("es", 2, 77);
  for (int answers : {2, 3, 4})
    for (int draw = 0; draw < 300; ++draw) {
      // The remainder walks the right answer through every position: with three answers, draws 0,
      // 1, 2, 3 give 0, 1, 2, 0.
      int correct = draw % answers;
      auto shares = AnswerSet::audienceShares(1 + draw % 4, correct, answers);
      ASSERT_EQ(shares.size(), static_cast<size_t>(answers));
      // Compares values and not positions, so a tie for the largest share passes.
      EXPECT_EQ(shares[correct], *std::max_element(shares.begin(), shares.end()));
      // The sum of 100 is required for four answers only.
      if (answers == 4) { EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), 100); }
    }
}

namespace {
struct KitGame : ModePlay {
  KitGame() : ModePlay(2) {}
  // Theme and coins are stored before the screen opens, because the question is chosen and shown
  // during the opening.
  void openQuestion(int coins = 100) {
    CanvasSelectTema::tema() = "historia";
    CoinsHelper::saveCoins(coins);
    driver->open("GameSceneDiez");
  }
  CanvasGame* game() { return engine->find("Canvas")->getComponent<CanvasGame>(); }
};
}  // namespace

// The points of a right answer on the 30-second clock of the ten-question
// screen: 1000 while the clock waits its first second, 33 less for each
// second counted, never below 50.
TEST(ModeKitTiming, ExactPointsForFastSlowAndLastSecondAnswers) {
  struct Case {
    double answerAt;
    // At 3.5 s three seconds are counted: 1000 - 3 x 33 = 901. At 30.5 s the sum would be 1000 -
    // 990 = 10, so the floor of 50 applies. The half seconds keep each click well away from a tick
    // of the clock.
    int points;
  } cases[] = {{0.5, 1000}, {3.5, 901}, {12.5, 604}, {30.5, 50}};
  for (const Case& c : cases) {
    KitGame g;
    g.openQuestion();
    g.driver->seconds(c.answerAt);
    g.driver->click(g.answerPath(g.correct()));
    g.driver->seconds(AnswerSet::kRevealDelay + 0.05);
    EXPECT_EQ(g.pointsShownRising(), c.points) << "answered at " << c.answerAt << " s";
    EXPECT_TRUE(g.risingIsGreen());
    g.untilNextScreen();
    EXPECT_EQ(GamePref::getPoints(), c.points);  // stored when the label arrived
  }
}

TEST(ModeKitTiming, TheBlinkStepsAndTheRevealAfterItsDelay) {
  KitGame g;
  g.openQuestion();
  int c = g.correct();
  // The position after the right one, wrapping round: a right answer at 3 gives 0.
  int wrong = (c + 1) % 4;
  g.driver->click(g.answerPath(wrong));
  using L = ButtonAnswer::Look;
  // validate / normal in turn, 0.3 s apart, then the reveal at 1.5 s.
  const std::pair<double, L> steps[] = {{0.25, L::Normal},   {0.35, L::Validate}, {0.55, L::Validate},
                                        {0.65, L::Normal},   {0.95, L::Validate}, {1.25, L::Normal},
                                        {1.45, L::Normal}};
  double at = 0;
  for (auto [when, look] : steps) {
    // The driver advances by a duration, while the table holds times since the click, so only the
    // difference is played: 0.35 - 0.25 = 0.1 s.
    g.driver->seconds(when - at);
    at = when;
    EXPECT_EQ(g.button(wrong)->look(), look) << "at " << when << " s";
    EXPECT_EQ(g.button(c)->look(), L::Normal) << "at " << when << " s";
  }
  // Goes from 1.45 s to 1.55 s, just across the reveal at 1.5 s.
  g.driver->seconds(0.1);
  EXPECT_EQ(g.button(wrong)->look(), L::Incorrect);
  EXPECT_EQ(g.button(c)->look(), L::Correct);
  // A wrong answer shows a real "0"; with no label text the helper would give -1.
  EXPECT_EQ(g.pointsShownRising(), 0);
  EXPECT_FALSE(g.risingIsGreen());
  // The next screen 1.5 s after the reveal, not before.
  int loads = g.engine->screenLoads();
  // The clock stands 0.05 s past the reveal, so this stops 0.05 s short of the next screen and the
  // 0.2 s below crosses it.
  g.driver->seconds(QuestionGame::kNextAfter - 0.1);
  EXPECT_EQ(g.engine->screenLoads(), loads);
  g.driver->seconds(0.2);
  EXPECT_GT(g.engine->screenLoads(), loads);
}

TEST(ModeKitHelps, NoHelpIsSoldDuringARevealOrAfterTheTimeIsUp) {
  const char* helps[] = {"Canvas/ButtonHelp50", "Canvas/ButtonPublico", "Canvas/ButtonNewPregunta"};
  auto looksDisabled = [](KitGame& g, const char* path) {
    return g.driver->require(path).getComponent<HelpButtonLooks>()->looksDisabled();
  };
  {
  // The inner block ends this game before the second one is built, so the two engines do not exist
  // together.
  KitGame g;
  g.openQuestion();
  for (const char* help : helps) EXPECT_FALSE(looksDisabled(g, help)) << help;
  g.driver->click(g.answerPath(g.correct()));
  g.driver->frames(1);
  for (const char* help : helps) EXPECT_TRUE(looksDisabled(g, help)) << help;
  for (Key k : {Key::F1, Key::F2, Key::F3}) g.driver->key(k);
  g.driver->seconds(0.5);
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
  EXPECT_EQ(g.driver->text("Canvas/ButtonAnswer1/Public"), "");  // no audience bars drawn
  EXPECT_EQ(g.toast(), Idioma::getText("ayuda_no_durante_respuesta"));
  }
  KitGame late;
  late.openQuestion();
  // The clock waits one second and then counts 30, so time runs out at about 31 s.
  late.driver->seconds(31.6);
  ASSERT_TRUE(late.shown("Canvas/TimeUp"));
  EXPECT_EQ(late.driver->text("Canvas/TimeUp"), Idioma::getText("tiempo_agotado"));
  for (const char* help : helps) EXPECT_TRUE(looksDisabled(late, help)) << help;
  // Digit1 is an answer key: after the time is up it must not start a reveal, which would change
  // the reason given in the toast.
  for (Key k : {Key::F1, Key::F2, Key::F3, Key::Digit1}) late.driver->key(k);
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
  EXPECT_EQ(late.toast(), Idioma::getText("ayuda_no_tiempo"));
}

TEST(ModeKitHelps, EachHelpShowsThePriceItChargesAndItsKey) {
  KitGame g;
  g.openQuestion();
  const std::pair<const char*, const char*> helps[] = {
      {"ButtonHelp50", "F1"}, {"ButtonPublico", "F2"}, {"ButtonNewPregunta", "F3"}};
  int coins = CoinsHelper::getCoins();
  for (auto [help, key] : helps) {
    std::string path = std::string("Canvas/") + help;
    EXPECT_EQ(g.driver->text(path + "/Price"), std::to_string(g.game()->priceAjuda));
    EXPECT_EQ(g.driver->text(path + "/KeyHint"), key);
    g.driver->click(path);
    EXPECT_EQ(CoinsHelper::getCoins(), coins - g.game()->priceAjuda) << help;
    // Each help is measured against the coins left by the one before it, so every price is checked
    // separately.
    coins = CoinsHelper::getCoins();
    g.driver->seconds(1.6);
  }
}

// A theme with two level-1 questions: the paid replacement gives the other
// one, never the one it replaces; with none left the help is refused, costs
// nothing and the question stays playable.
TEST(ModeKitHelps, ANewQuestionIsNeverTheReplacedOneAndIsRefusedWhenNoneIsLeft) {
  KitGame g;
  testing_support::TempDir banksDir;
  banks::writeBank(banksDir.path(), "ES",
                   {banks::row("pareja", 1, "Primera pregunta", "Uno", {"a", "b", "c"}),
                    banks::row("pareja", 1, "Segunda pregunta", "Dos", {"d", "e", "f"})});
  DataBaseAccess::setArchiveFolder(banksDir.path());
  CanvasSelectTema::tema() = "pareja";
  CoinsHelper::saveCoins(100);
  g.driver->open("GameSceneDiez");
  std::string first = g.driver->text("Canvas/Question/TextQuestion");
  g.driver->click("Canvas/ButtonNewPregunta");
  std::string second = g.driver->text("Canvas/Question/TextQuestion");
  // Either question may come first, so the test compares the two texts instead of expecting a
  // given one.
  EXPECT_NE(second, first);
  EXPECT_EQ(CoinsHelper::getCoins(), 80);
  g.driver->seconds(1.6);
  std::string current = DataBaseAccess::getPreguntaActual();
  g.driver->click("Canvas/ButtonNewPregunta");
  EXPECT_EQ(g.toast(), Idioma::getText("no_more_questions"));
  EXPECT_EQ(CoinsHelper::getCoins(), 80);
  EXPECT_EQ(g.driver->text("Canvas/Question/TextQuestion"), second);
  // The stored question must stay with the one on screen, because the position of the right answer
  // is read from it when the test goes on to play.
  EXPECT_EQ(DataBaseAccess::getPreguntaActual(), current);
  EXPECT_FALSE(g.shown("Canvas/TextError"));
  g.driver->click(g.answerPath(g.correct()));
  g.driver->seconds(AnswerSet::kRevealDelay + 0.05);
  EXPECT_EQ(g.button(g.correct())->look(), ButtonAnswer::Look::Correct);
  g.untilNextScreen();
  EXPECT_EQ(GamePref::getNivell(), 2);
}

// A help is a callback that returns an empty string when it was delivered, or the text key of the
// reason it could not be. Coins are taken and the flag is set only after a delivery, so a refusal
// leaves both as they were.
TEST(ModeKitHelps, PayingForAHelpChargesOnlyAHelpGiven) {
  KitGame g;
  g.openQuestion(100);
  Component* host = g.game();
  bool used = false;
  int delivered = 0;
  auto help = [&] {
    ++delivered;
    return std::string();
  };
  EXPECT_EQ(payForHelp(host, 20, "ayuda_no_durante_respuesta", help, &used), HelpOutcome::Busy);
  EXPECT_EQ(g.toast(), Idioma::getText("ayuda_no_durante_respuesta"));  // a refusal says why
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
  g.driver->seconds(1.6);
  // The 80 coins found after the next, successful call also prove that this refusal cost nothing.
  EXPECT_EQ(payForHelp(host, 20, "", [] { return std::string("no_more_questions"); }, &used),
            HelpOutcome::CannotDeliver);
  EXPECT_EQ(g.toast(), Idioma::getText("no_more_questions"));
  EXPECT_FALSE(used);
  g.driver->seconds(1.6);
  EXPECT_EQ(payForHelp(host, 20, "", help, &used), HelpOutcome::Given);
  EXPECT_TRUE(used);
  EXPECT_EQ(CoinsHelper::getCoins(), 80);
  EXPECT_EQ(payForHelp(host, 20, "", help, &used), HelpOutcome::UsedUp);  // once per game
  EXPECT_EQ(g.toast(), Idioma::getText("nomes_pots_utilizar_un_cop_aquest_comodi"));
  g.driver->seconds(1.6);
  // One coin more than the 80 left, and without the flag, so that the once-per-game rule cannot
  // answer first.
  EXPECT_EQ(payForHelp(host, 81, "", help), HelpOutcome::NoCoins);
  EXPECT_EQ(g.toast(), Idioma::getText("no_coins"));
  EXPECT_EQ(CoinsHelper::getCoins(), 80);
  // The counting callback was passed four times and ran once: the busy, used-up and no-coins
  // refusals come before any delivery.
  EXPECT_EQ(delivered, 1);
}
