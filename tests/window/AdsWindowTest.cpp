/*
 * Runs the desktop ads in a real window with mouse and keyboard: the banner, the interstitial and
 * the rewarded video. AdsWindow opens the main screen with 100 coins and replaces the wall clock
 * by one that moves only when a test changes it. Two times are therefore in play: driver->seconds
 * advances frames and what runs on them, while the wall clock stands still until later is set.
 */
#include <gtest/gtest.h>

#include "coins/AdmobSmall.h"
#include "coins/CoinsHelper.h"
#include "coins/FullBanner.h"
#include "platform/WallClock.h"
#include "platform/sdk/DesktopAds.h"
#include "screens/Screens.h"
#include "shell/Logs.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using Kind = sdk::DesktopAds::Kind;
using window_test::WindowFixture;

namespace {
struct AdsWindow : WindowFixture {
  AdsWindow() {
    registerScreens(*engine);
    Logs::isDebug() = false;
    engine->prefs().setInt("firts_time_coins_1", 1);
    engine->prefs().setString("dailyCoins", std::to_string(WallClock::todayTicks()));
    CoinsHelper::saveCoins(100);
    // The device's clock, moved by hand: pacing is on it, not on drawn frames.
    WallClock::setSource([this] { return start + later; });
    driver->open("MainScene");
    ads().settings.videoSeconds = 1.5;
    driver->seconds(1);
  }
  WallClock::TimePoint start = WallClock::fromLocal(2026, 12, 24, 12, 0);
  std::chrono::seconds later{0};
  sdk::DesktopAds& ads() { return sdk::DesktopAds::instance(); }
  // Presses and releases in separate frames, so the engine sees the button held in between. The
  // element must not be null.
  void clickOn(Element* e) {
    RectF r = e->worldRect();
    mouseMove(r.x + r.w / 2, r.y + r.h / 2);
    mouseButton(r.x + r.w / 2, r.y + r.h / 2, true);
    driver->frames(1);
    mouseButton(r.x + r.w / 2, r.y + r.h / 2, false);
    driver->frames(2);
  }
};
}  // namespace

TEST(AdsWindow, TheHouseBannerIsDrawnAtTheBottom) {
  AdsWindow f;
  Element* banner = f.ads().shown(Kind::Banner);
  ASSERT_NE(banner, nullptr);
  RectF r = banner->worldRect();
  auto pic = f.capture();
  // The banner's own white call to action, where the screen has none.
  EXPECT_GT(pic->count({r.x + r.w * 0.7f, r.y + r.h * 0.3f, r.w * 0.25f, r.h * 0.4f}, {255, 255, 255}, 10), 200);
}

TEST(AdsWindow, TheInterstitialClosesWithTheMouseAndWithEscape) {
  AdsWindow f;
  FullBanner::showInterstitial();
  f.driver->seconds(0.5);
  ASSERT_TRUE(f.ads().isShowing(Kind::Interstitial));
  // One pixel of the ad is kept, to compare with the same spot once the ad is closed.
  window_test::Rgb card = f.capture()->at(540, 1300);
  f.key(SDLK_ESCAPE);  // the close button is not there yet
  f.driver->frames(2);
  EXPECT_TRUE(f.ads().isShowing(Kind::Interstitial));
  f.driver->seconds(3);
  f.key(SDLK_ESCAPE);
  f.driver->frames(2);
  EXPECT_FALSE(f.ads().isShowing(Kind::Interstitial));
  EXPECT_EQ(f.engine->currentScreen(), "MainScene");
  EXPECT_FALSE(f.capture()->at(540, 1300).near(card, 4)) << "the screen is back";

  f.later = std::chrono::seconds(121);
  FullBanner::showInterstitial();
  f.driver->seconds(3.2);
  // Either kind may be the one on show, so both are looked up, and both must be gone after the
  // click.
  Element* shown = f.ads().shown(Kind::SecondInterstitial);
  if (!shown) shown = f.ads().shown(Kind::Interstitial);
  ASSERT_NE(shown, nullptr);
  f.clickOn(shown->findChild("ButtonClose"));
  EXPECT_FALSE(f.ads().isShowing(Kind::Interstitial));
  EXPECT_FALSE(f.ads().isShowing(Kind::SecondInterstitial));
}

TEST(AdsWindow, TheRewardedButtonEarnsTenCoins) {
  AdsWindow f;
  f.clickOn(f.engine->find("Canvas/ButtonRewarded"));
  ASSERT_TRUE(f.ads().isShowing(Kind::Video));
  // Just past the 1.5 seconds set in the fixture, so the video has run to its end before it is
  // closed.
  f.driver->seconds(1.6);
  f.clickOn(f.ads().shown(Kind::Video)->findChild("ButtonClose"));
  f.driver->frames(3);
  EXPECT_FALSE(f.ads().isShowing(Kind::Video));
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
  EXPECT_EQ(f.driver->text("Canvas/Coins/TextCoins"), "110");
}
