/*
 * Plays the daily award through the real screens on a simulated clock and checks the wallet, the
 * stored stamp and the toast with its rain of coins. Each case starts from a wallet of 100, so 110
 * means one award and 120 means two. The award and its stamp are made when the main screen opens,
 * while the toast and the rain are display that may come later or not at all. Cases therefore read
 * the wallet apart from what the screen shows.
 */
#include <gtest/gtest.h>

#include "coins/DailyCoinsManager.h"
#include "language/Idioma.h"
#include "messages/DialogNotification.h"
#include "shell/Util.h"
#include "tests/coins/AdsEnv.h"
#include "tests/support/FaultyVfs.h"

using platform::WallClock;

namespace {
// The base fixture sets the clock first; the wallet is then filled through the engine it made, so
// every case begins with 100 coins and no stamp.
struct Daily : AdsGame {
  explicit Daily(TimePoint at = WallClock::fromLocal(2026, 12, 24, 12, 0)) : AdsGame(at) {
    engine->prefs().setInt("isAdmob", 0);  // the wallet alone
    CoinsHelper::saveCoins(100);
  }
  std::string stamp() { return engine->prefs().getString("dailyCoins", "0"); }
  bool toastUp() { return engine->find("CanvasToastDailyCoins/Toast") != nullptr; }
  // The main screen, the whole rain, and away to another screen.
  void visit() {
    driver->open("MainScene");
    // Four seconds outlast the rain, whose last coin lands at about 2.65 s.
    driver->seconds(4);
    driver->open("SelectTemaScene");
  }
};
}  // namespace

TEST(DailyCoins, FirstVisitAwardsTenWithARainAndStoresTodaysStamp) {
  Daily g;
  g.driver->open("MainScene");
  ASSERT_TRUE(g.toastUp());
  EXPECT_EQ(g.driver->text("CanvasToastDailyCoins/Toast/TextToast"), "¡Premio diario! +10 monedas");
  // Local midnight of 24 December 2026 in 100-ns ticks since 0001-01-01.
  EXPECT_EQ(g.stamp(), "639336672000000000");
  // The packet has counted down from 10 to 9 by now. The next wait brings the total to 2.75 s,
  // just past the last landing, and the one after it to 3.75 s, when the toast is gone.
  g.driver->seconds(1.05);
  EXPECT_EQ(g.driver->text("CanvasToastDailyCoins/Toast/PaquetCoin/TextCoins"), "+9");
  g.driver->seconds(1.7);  // the last coin lands about 2.65 s after the toast
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), "110");
  g.driver->seconds(1);
  EXPECT_FALSE(g.toastUp());
  g.driver->open("SelectTemaScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 110) << "nothing paid twice";
  g.visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 110) << "once a day";
}

// The consent form and an announcement open over the main screen in its
// first moments: the award is made at once, its toast and rain wait for them.
TEST(DailyCoins, TheToastWaitsUntilTheConsentFormAndAnAnnouncementClose) {
  auto toastUp = [](AdsGame& g) { return g.engine->find("CanvasToastDailyCoins/Toast") != nullptr; };
  {
    // The plain fixture is used here because Daily switches advertising off, and with it the
    // consent form.
    AdsGame g;
    g.ads().settings.consentRequired = true;
    CoinsHelper::saveCoins(100);
    g.driver->open("MainScene");
    // The limit of 200 frames makes a form that never opens fail the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 200 && !g.showing(AdsGame::Kind::Consent); ++i) g.driver->frames(1);
    ASSERT_TRUE(g.showing(AdsGame::Kind::Consent));
    EXPECT_FALSE(toastUp(g));
    g.driver->seconds(5);
    EXPECT_FALSE(toastUp(g)) << "hidden behind the form, it would be missed";
    EXPECT_EQ(CoinsHelper::getCoins(), 110) << "the award itself is made at once";
    g.driver->key(platform::Key::Escape);  // an answer: no consent
    g.driver->seconds(1.2);
    EXPECT_FALSE(g.showing(AdsGame::Kind::Consent));
    EXPECT_TRUE(toastUp(g));
    EXPECT_EQ(CoinsHelper::getCoins(), 110);
  }
  {
    Daily g;
    g.engine->prefs().setString(DialogNotification::KEY_RECORD, "7;5;com.vorla.other;Hello, players!;-;-");
    g.engine->prefs().setInt(DialogNotification::KEY_FIRST_OPEN, 1);
    g.driver->open("MainScene");
    g.driver->frames(2);
    ASSERT_TRUE(g.engine->find("Canvas/Dialogs/DialogNotification/Body")->activeInHierarchy());
    g.driver->seconds(3);
    EXPECT_FALSE(g.toastUp());
    g.driver->key(platform::Key::Escape);
    g.driver->frames(3);
    EXPECT_TRUE(g.toastUp());
  }
  {
    Daily g;  // nothing over the screen: the toast comes with it
    g.driver->open("MainScene");
    g.driver->frames(2);
    EXPECT_TRUE(g.toastUp());
  }
}

TEST(DailyCoins, ClosingTheScreenMidRainStillPaysExactlyTheAward) {
  // Leaves at once, then twice before the last coin lands. For the later two the sum is 100 + 10 +
  // 20 = 130.
  for (double leaveAfter : {0.0, 1.5, 2.0}) {
    Daily g;
    g.driver->open("MainScene");
    g.driver->seconds(leaveAfter);
    // Coins earned meanwhile do not eat into the award.
    if (leaveAfter > 1) CoinsHelper::upCoins(20);
    g.driver->open("SelectTemaScene");
    g.driver->seconds(1);
    EXPECT_EQ(CoinsHelper::getCoins(), 110 + (leaveAfter > 1 ? 20 : 0)) << leaveAfter;
  }
}

TEST(DailyCoins, AcrossMidnightAndAClockSetBack) {
  // The clock runs on during visit, so starting a minute before midnight keeps its few seconds
  // within the 24th.
  Daily g(WallClock::fromLocal(2026, 12, 24, 23, 59));
  g.visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
  g.setClock(WallClock::fromLocal(2026, 12, 25, 0, 1));
  g.visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 120) << "a new day, a new award";
  // The visit on the 23rd must neither pay nor lower the stamp: with a stamp of the 23rd, the
  // return to the 25th would pay a second time.
  g.setClock(WallClock::fromLocal(2026, 12, 23, 10, 0));
  g.visit();
  g.setClock(WallClock::fromLocal(2026, 12, 25, 18, 0));
  g.visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 120) << "setting the clock back and forth gives nothing";
  // Midnight itself already belongs to the new day.
  g.setClock(WallClock::fromLocal(2026, 12, 26, 0, 0));
  g.visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 130);
}

TEST(DailyCoins, AnotherToastTakesThePlaceButTheAwardIsMade) {
  Daily g;
  g.driver->open("SelectTemaScene");
  // A toast on screen when the main screen opens (kept over the screen change).
  g.engine->keepAcrossScreens(g.engine->instantiate(Util::TOAST_TEMPLATE));
  g.driver->open("MainScene");
  EXPECT_FALSE(g.toastUp());
  EXPECT_NE(g.stamp(), "0");
  EXPECT_EQ(CoinsHelper::getCoins(), 110);  // in the wallet with the stamp
  g.driver->seconds(4);
  // The label still shows the amount from before the award, though the wallet holds 110: without
  // the toast there is no rain to count it up. Reopening a screen is not needed for the coins to
  // be there.
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), "100");
  g.driver->open("SelectTemaScene");
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
}

TEST(DailyCoins, AStampThatIsNoNumberStopsTheCheck) {
  // The last value is numeric but has 20 digits, beyond what a signed 64-bit integer holds. The
  // stamp must stay as it was, so a failed parse is not replaced by today's date.
  for (const char* bad : {"", "yesterday", "12x", "99999999999999999999"}) {
    Daily g;
    g.engine->prefs().setString("dailyCoins", bad);
    g.visit();
    EXPECT_EQ(CoinsHelper::getCoins(), 100) << bad;
    EXPECT_EQ(g.stamp(), bad) << "nothing stored";
  }
  Daily g;  // the smallest stamp there is: a day count, not an overflow
  // Subtracting this from today's ticks directly would exceed the signed 64-bit range.
  g.engine->prefs().setString("dailyCoins", "-9223372036854775808");
  g.visit();
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
}

TEST(DailyCoins, TheMessageCarriesTheAward) {
  Daily g;
  for (const char* lang : {"en", "ru", "hu"}) {
    // Clearing the stamp makes the award due again for each language on the same simulated day.
    g.engine->prefs().setString("dailyCoins", "0");
    Idioma::changeLanguageStatic(lang);
    g.driver->open("MainScene");
    std::string text = g.driver->text("CanvasToastDailyCoins/Toast/TextToast");
    EXPECT_NE(text.find("10"), std::string::npos) << lang << ": " << text;
    // The placeholder must have been replaced by the amount, not left in the translated text.
    EXPECT_EQ(text.find("{n}"), std::string::npos) << lang;
  }
}

TEST(DailyCoins, ALanguageChosenWhileTheToastIsUpRewritesIt) {
  Daily g;
  g.driver->open("MainScene");
  g.driver->seconds(0.5);
  Idioma::changeLanguageStatic("en");
  g.driver->frames(1);
  std::string text = g.driver->text("CanvasToastDailyCoins/Toast/TextToast");
  EXPECT_EQ(text.find("Premio"), std::string::npos) << text;
  EXPECT_NE(text.find("10"), std::string::npos) << text;
  // Lets the rain finish, to show that rewriting the text neither loses nor repeats the award.
  g.driver->seconds(4);
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
}

TEST(DailyCoins, NoAwardIsMadeWhileNothingCanBeSaved) {
  // Declared before the game, so it is constructed first and destroyed after the engine that may
  // still write.
  testing_support::FaultyVfs vfs;
  Daily g;
  g.driver->frames(1);
  testing_support::FaultyVfs::setDiskFull(true);
  // Changing a preference gives the store something to write, and the next frame lets that write
  // fail, so savingWorks turns false before the main screen opens.
  g.engine->prefs().setInt("sonido", 1);
  g.driver->frames(1);
  ASSERT_FALSE(g.engine->prefs().savingWorks());
  g.driver->open("MainScene");
  EXPECT_FALSE(g.toastUp());
  EXPECT_EQ(CoinsHelper::getCoins(), 100);
  // With the stamp untouched the day's award is still due, which the second half relies on.
  EXPECT_EQ(g.stamp(), "0");
  // Space again: the writes land, and the next visit makes the award.
  testing_support::FaultyVfs::setDiskFull(false);
  g.driver->seconds(3);
  ASSERT_TRUE(g.engine->prefs().savingWorks());
  // The check runs as the main screen opens, so the player has to leave and come back for the
  // award.
  g.driver->open("SelectTemaScene");
  g.driver->open("MainScene");
  EXPECT_TRUE(g.toastUp());
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
}
