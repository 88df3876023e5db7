/*
 * Plays the end-of-game screen headlessly and checks what it pays, stores, reports and opens next.
 * The fixture writes language, coins, mode and points into the saved state, and FinishScene picks
 * them up when it opens, so a test that needs another stored value must set it between building
 * the fixture and opening the screen. Results are read from three places: the labels on screen,
 * the saved preferences and the local game services.
 */
#include <gtest/gtest.h>

#include "coins/CoinsHelper.h"
#include "platform/sdk/GameServices.h"
#include "screens/Screens.h"
#include "services/GPSID.h"
#include "platform/WallClock.h"
#include "shell/GamePref.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using platform::sdk::LocalGameServices;
using testing_support::EngineFixture;

namespace {
struct Finish : EngineFixture {
  // The default of 100 coins makes 120 the expected wallet wherever one award of 20 is paid.
  Finish(int mode, int points, int coins = 100, const std::string& lang = "es") {
    registerScreens(*engine);
    engine->prefs().setString("IDIOMA", lang);
    engine->prefs().setInt("firts_time_coins_1", 1);
    // Today's daily award given: back on the main screen only this award counts.
    engine->prefs().setString("dailyCoins", std::to_string(platform::WallClock::todayTicks()));
    CoinsHelper::saveCoins(coins);
    GamePref::saveGameMode(mode);
    GamePref::savePoints(points);
    LocalGameServices::instance().authenticate(nullptr);  // signed in, so reports are kept
  }
  std::string text(const std::string& path) { return driver->text(path); }
};
}  // namespace

TEST(FinishScreen, ScoringGameAwardsExactlyTwentyCoinsWithARain) {
  Finish f(2, 3200);
  f.driver->open("FinishScene");
  EXPECT_EQ(f.text("Canvas/Card/PaquetCoin/TextCoins"), "+20");
  // In the wallet from the first frame; the counter follows the rain.
  EXPECT_EQ(CoinsHelper::getCoins(), 120);
  EXPECT_EQ(f.text("Canvas/Coins/TextCoins"), "100");
  f.driver->seconds(1.5);
  // After 1.5 s the counter must be strictly between 100 and 120, which proves it climbs instead
  // of jumping.
  int shown = std::stoi(f.text("Canvas/Coins/TextCoins"));
  EXPECT_GT(shown, 100);
  EXPECT_LT(shown, 120);
  f.driver->seconds(2.5);
  EXPECT_EQ(CoinsHelper::getCoins(), 120);
  EXPECT_EQ(f.text("Canvas/Coins/TextCoins"), "120");
  EXPECT_FALSE(f.engine->find("Canvas/Card/PaquetCoin")->activeSelf());
  f.driver->click("Canvas/ButtonBack");
  EXPECT_EQ(CoinsHelper::getCoins(), 120);  // nothing paid twice
}

TEST(FinishScreen, LeavingEarlyStillPaysTheWholeAward) {
  // The exits are right at opening and at two moments before the 4 s the test above allows for the
  // rain.
  for (double leaveAfter : {0.0, 1.35, 2.0}) {
    Finish f(3, 450);
    f.driver->open("FinishScene");
    f.driver->seconds(leaveAfter);
    f.driver->click("Canvas/ButtonBack");
    f.driver->seconds(1);
    EXPECT_EQ(f.engine->currentScreen(), "MainScene");
    EXPECT_EQ(CoinsHelper::getCoins(), 120) << leaveAfter;
  }
}

TEST(FinishScreen, ZeroOrOnePointAwardsNothing) {
  for (int points : {0, 1}) {
    Finish f(1, points);
    f.driver->open("FinishScene");
    f.driver->seconds(4);
    // The packet is also hidden 4 s after a paid award, so the unchanged 100 coins are what
    // decides here.
    EXPECT_FALSE(f.engine->find("Canvas/Card/PaquetCoin")->activeSelf());
    f.driver->click("Canvas/ButtonBack");
    EXPECT_EQ(CoinsHelper::getCoins(), 100);
  }
}

TEST(FinishScreen, BestScoreIsStoredShownAndReported) {
  struct Case {
    int points, storedBest, shownBest;
  };
  for (Case c : {Case{3200, 5000, 5000}, Case{6000, 5000, 6000}}) {
    Finish f(2, c.points);
    // The key is twice the mode followed by the language: mode 2 in Spanish gives "4es", mode 4 in
    // English "8en".
    f.engine->prefs().setInt("4es", c.storedBest);
    f.driver->open("FinishScene");
    EXPECT_NE(f.text("Canvas/Card/TextActual").find(std::to_string(c.points)), std::string::npos);
    EXPECT_NE(f.text("Canvas/Card/TextBest").find(std::to_string(c.shownBest)), std::string::npos);
    EXPECT_EQ(f.engine->prefs().getInt("4es"), c.shownBest);
    f.driver->frames(2);
    auto scores = LocalGameServices::instance().scores(GPSID::leaderboard_10_preguntas());
    ASSERT_FALSE(scores.empty());
    // The best is reported, not the points of this game: 3200 against a stored 5000 still sends
    // 5000.
    EXPECT_EQ(scores.front().score, c.shownBest);
  }
}

TEST(FinishScreen, BestIsPerLanguageAndFinishingUnlocksTheModesAchievement) {
  Finish f(4, 700, 100, "en");
  // A best shared between languages would keep this 9000 and hide the 700 just made in English.
  f.engine->prefs().setInt("8es", 9000);
  f.driver->open("FinishScene");
  EXPECT_EQ(f.engine->prefs().getInt("8en"), 700);
  EXPECT_NE(f.text("Canvas/Card/TextBest").find("700"), std::string::npos);
  f.driver->frames(2);
  EXPECT_TRUE(LocalGameServices::instance().isUnlocked(GPSID::achievement_supera_llamada()));
}

TEST(FinishScreen, NextStartsTheSameModeAgain) {
  Finish f(2, 800);
  // A level other than 1, so that the reset below is visible.
  GamePref::saveNivell(10);
  f.driver->open("FinishScene");
  f.driver->click("Canvas/ButtonSiguiente");
  EXPECT_EQ(f.engine->currentScreen(), "SelectTemaScene");
  EXPECT_EQ(GamePref::getPoints(), 0);
  EXPECT_EQ(GamePref::getNivell(), 1);
  EXPECT_EQ(CoinsHelper::getCoins(), 120);
}

TEST(FinishScreen, EnterPlaysAgainAtADesk) {
  Finish f(3, 800);
  f.driver->open("FinishScene");
  f.driver->key(Key::Enter);
  EXPECT_EQ(f.engine->currentScreen(), "GameSceneDuelo");
}
