#include <gtest/gtest.h>

#include "coins/RewardedAdsButton.h"
#include "shell/GamePref.h"
#include "tests/coins/AdsEnv.h"

using Kind = platform::sdk::DesktopAds::Kind;

// Switched off in the preferences or by an ads-free build, no screen makes
// any advertisement: no banner, no interstitial, no video, no consent form,
// no rewarded button, and nothing asked of the networks but the start-up.
TEST(AdsOff, NoScreenCreatesAnyAdvertisingElement) {
  for (bool byBuild : {false, true}) {
    AdsGame g;
    g.todayAlreadyAwarded();
    g.ads().settings.consentRequired = true;
    if (byBuild) g.engine->app().setValue("adsFree", "true");
    else Admob::setIsAdmob(false);
    std::vector<std::string> screens = g.engine->screenNames();
    // The main screen first and last: its start-up component and the manager
    // live through the others.
    screens.insert(screens.begin(), "MainScene");
    screens.push_back("MainScene");
    for (const std::string& screen : screens) {
      SCOPED_TRACE(screen + (byBuild ? " (ads-free build)" : " (switched off)"));
      g.driver->open(screen);
      g.driver->seconds(1.5);
      FullBanner::showInterstitial();
      g.driver->seconds(1);
      for (Kind k : {Kind::Banner, Kind::SecondBanner, Kind::Interstitial, Kind::SecondInterstitial,
                     Kind::BannerContent, Kind::Video, Kind::Consent})
        EXPECT_FALSE(g.showing(k)) << static_cast<int>(k);
      EXPECT_TRUE(g.engine->findComponents<RewardedAdsButton>(true).empty());
      EXPECT_EQ(g.engine->find("Canvas/ButtonRewarded"), nullptr);
    }
    EXPECT_EQ(g.ads().bannersCreated, 0);
    EXPECT_EQ(g.ads().interstitialLoads, 0);
    EXPECT_TRUE(g.ads().showsOf.empty());
    EXPECT_EQ(g.ads().consentUpdates, 0);
    for (auto& [placement, n] : g.ads().loadsOf) ADD_FAILURE() << "loaded " << placement;
    if (byBuild) { EXPECT_EQ(g.engine->prefs().getInt("isAdmob", 1), 0) << "the build's switch is stored"; }
  }
}
