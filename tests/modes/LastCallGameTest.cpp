// The last-call mode played headlessly: six questions matched to six
// shuffled solutions, wrong picks, browsing, and the finish.
#include <gtest/gtest.h>

#include "modes/CanvasGameLlamada.h"
#include "modes/CurrentQuestion.h"
#include "platform/Text.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"
#include "tests/modes/ModePlay.h"

using namespace platform;
using platform::sdk::LocalGameServices;

namespace {
struct LastCall : ModePlay {
  LastCall() : ModePlay(4) {}
  CanvasGameLlamada* game() { return engine->find("Canvas")->getComponent<CanvasGameLlamada>(); }
  std::string solutionOf(int question) {
    return CurrentQuestion::parse(game()->preguntes.at(static_cast<size_t>(question)), 1)->respostes.front();
  }
  std::string questionOf(int question) {
    return CurrentQuestion::parse(game()->preguntes.at(static_cast<size_t>(question)), 1)->pregunta;
  }
  // A button that matches the current question, or one that does not.
  int buttonFor(bool matching) {
    std::string s = text::toLower(solutionOf(game()->preguntaActual));
    for (int i = 0; i < 6; ++i)
      if (button(i)->isInteractable() && (text::toLower(button(i)->getText()) == s) == matching) return i;
    return -1;
  }
};
}  // namespace

TEST(LastCallGame, AWholeGameFromTheMainScreen) {
  LastCall g;
  g.driver->open("MainScene");
  g.driver->click("Canvas/ButtonMode4");
  ASSERT_EQ(g.engine->currentScreen(), "GameSceneLlamada");
  g.driver->frames(1);
  CanvasGameLlamada* game = g.game();
  ASSERT_EQ(game->preguntes.size(), 6u);
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "1/6");
  EXPECT_EQ(g.driver->text("Canvas/Question/TextQuestion"), g.questionOf(0));
  int coins = CoinsHelper::getCoins();

  // A wrong pick: blinks for 1.5 s, shows wrong for 0.7 s, stays selectable,
  // and the next question comes without points.
  int wrong = g.buttonFor(false);
  ASSERT_GE(wrong, 0);
  g.driver->click(g.answerPath(wrong));
  g.driver->key(Key::Right);  // browsing waits while an answer is judged
  g.driver->seconds(1.55);
  EXPECT_EQ(g.button(wrong)->look(), ButtonAnswer::Look::Incorrect);
  EXPECT_EQ(game->preguntaActual, 0);
  g.driver->seconds(0.7);
  EXPECT_EQ(g.button(wrong)->look(), ButtonAnswer::Look::Normal);
  EXPECT_TRUE(g.button(wrong)->isInteractable());
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "2/6");
  EXPECT_EQ(GamePref::getPoints(), 0);

  // Browsing wraps around, by buttons and by arrow keys.
  g.driver->key(Key::Left);
  g.driver->key(Key::Left);
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "6/6");
  g.driver->click("Canvas/ButtonNext");
  EXPECT_EQ(g.driver->text("Canvas/Nivell"), "1/6");

  // Right picks with the number keys; each locks its button. The first is
  // judged 3.8 s after the screen opened, 3 s of the clock: 1000 - 3 x 10.
  int score = 0;
  for (int n = 0; n < 6; ++n) {
    SCOPED_TRACE("match " + std::to_string(n + 1));
    int right = g.buttonFor(true);
    ASSERT_GE(right, 0);
    int current = game->preguntaActual;
    g.driver->key(keyFromName(std::to_string(right + 1)));
    g.driver->seconds(1.55);
    EXPECT_EQ(g.button(right)->look(), ButtonAnswer::Look::Correct);
    EXPECT_FALSE(g.button(right)->isInteractable());
    EXPECT_TRUE(game->correctes[static_cast<size_t>(current)]);
    int points = g.pointsShownRising();
    if (n == 0) { EXPECT_EQ(points, 970); }
    EXPECT_TRUE(g.risingIsGreen());
    score += points;
    if (n == 4) {
      // One question left: both ways keep showing it.
      g.driver->seconds(1.5);
      int last = game->preguntaActual;
      EXPECT_FALSE(game->correctes[static_cast<size_t>(last)]);
      g.driver->click("Canvas/ButtonNext");
      g.driver->click("Canvas/ButtonPreview");
      EXPECT_EQ(game->preguntaActual, last);
      g.driver->click(g.answerPath(right));  // a matched solution cannot be used again
      EXPECT_FALSE(game->validant);
    } else if (n < 5) {
      g.driver->seconds(1.5);
    }
  }
  g.driver->seconds(1.4);
  EXPECT_EQ(g.engine->currentScreen(), "GameSceneLlamada");
  g.driver->seconds(0.2);
  ASSERT_EQ(g.engine->currentScreen(), "FinishScene");
  EXPECT_EQ(GamePref::getPoints(), score);
  EXPECT_EQ(GamePref::getBestScore(), score);
  auto& client = LocalGameServices::instance();
  EXPECT_TRUE(client.isUnlocked(GPSID::achievement_supera_llamada()));
  EXPECT_EQ(GamePref::getCorrectes(), 6) << "the finish screen counts the right answers";
  g.driver->seconds(4);
  g.driver->click("Canvas/ButtonBack");
  g.driver->frames(2);
  EXPECT_EQ(CoinsHelper::getCoins(), coins + 20);
  auto scores = client.scores(GPSID::leaderboard_llamada());
  ASSERT_FALSE(scores.empty());
  EXPECT_EQ(scores.front().score, score);
}

// A first game says in one line what the task is; once the player has made
// a match, later games go without it.
TEST(LastCallGame, TheFirstGameSaysWhatToDo) {
  LastCall g;
  GamePref::saveGameMode(4);
  g.driver->open("GameSceneLlamada");
  g.driver->frames(1);
  ASSERT_TRUE(g.shown("Canvas/TextFirstTime"));
  EXPECT_EQ(g.driver->text("Canvas/TextFirstTime"), Idioma::getText("llamada_instruccion"));
  g.driver->open("GameSceneLlamada");  // left without a match: still a first game
  g.driver->frames(1);
  EXPECT_TRUE(g.shown("Canvas/TextFirstTime"));
  g.driver->click(g.answerPath(g.buttonFor(true)));
  EXPECT_TRUE(g.shown("Canvas/TextFirstTime")) << "it stays for the rest of this game";
  g.driver->seconds(2);
  g.driver->open("GameSceneLlamada");
  g.driver->frames(1);
  EXPECT_FALSE(g.shown("Canvas/TextFirstTime"));
  for (const char* lang : {"es", "en", "fr", "pt", "it", "de", "ca", "hu", "ru", "nl"}) {
    Idioma::changeLanguageStatic(lang);
    EXPECT_FALSE(Idioma::getText("llamada_instruccion").empty()) << lang;
  }
}

TEST(LastCallGame, QuestionsThatCannotLoadAreToldNotCrashed) {
  LastCall g;
  GamePref::saveGameMode(4);
  DataBaseAccess::setArchiveFolder(g.data() / "nowhere");
  g.driver->open("GameSceneLlamada");
  g.driver->frames(2);
  EXPECT_TRUE(g.shown("Canvas/TextError"));
  EXPECT_FALSE(g.shown("Canvas/ButtonAnswer1"));
  g.driver->click("Canvas/ButtonNext");  // nothing to browse, nothing breaks
  g.driver->key(Key::Escape);
  g.driver->frames(2);
  EXPECT_EQ(g.engine->currentScreen(), "MainScene");
}
