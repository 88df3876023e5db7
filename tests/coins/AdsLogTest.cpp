// What the advertising parts tell the log: an advertisement that does not
// fill or load is information, not a problem on the player's terminal; a
// setting of the stand-ins that is not understood is said.
#include <gtest/gtest.h>

#include <functional>

#include "tests/coins/AdsEnv.h"

using Load = platform::sdk::DesktopAds::Settings::Load;
using testing_support::LogCapture;

TEST(AdsLog, NothingFillingOrLoadingIsInformationOnly) {
  AdsGame g;
  g.todayAlreadyAwarded();
  auto& s = g.ads().settings;
  s.bannerFills = s.secondBannerFills = s.secondInterstitialFills = s.rewardedFills = false;
  s.interstitialLoad = Load::Fails;
  LogCapture log;
  g.driver->open("MainScene");
  g.driver->seconds(2);
  FullBanner::showInterstitial();
  g.driver->seconds(1);
  for (const char* told : {"Banner view failed to load", "Interstitial ad failed to load", "Banner Error: No fill",
                           "Error loading Ad Unit Rewarded_Android"})
    EXPECT_TRUE(log.contains(told)) << told;
  EXPECT_EQ(log.problems, std::vector<std::string>{});
  // A loaded interstitial that cannot open is the SDK's outcome too.
  s.interstitialLoad = Load::Fills;
  s.interstitialOpenFails = true;
  FullBanner::instance()->LoadInterstitialAd("x");
  g.driver->seconds(1);
  FullBanner::showInterstitial();
  g.driver->seconds(1);
  EXPECT_TRUE(log.contains("failed to open full screen content"));
  EXPECT_EQ(log.problems, std::vector<std::string>{});
}

// Lines a developer must see whatever the debug switch says are errors: the
// second network's show, a load with neither an ad nor an error, and every
// failure of the consent form.
TEST(AdsLog, TheSecondNetworksShowTheNullLoadAndConsentFailuresAreErrors) {
  struct Case {
    const char* name;
    std::function<void(platform::sdk::DesktopAds::Settings&)> set;
    bool showInterstitial;
    const char* told;
  };
  using S = platform::sdk::DesktopAds::Settings;
  const Case cases[] = {
      {"second network shown", [](S& s) { s.interstitialLoad = Load::Fails; }, true, "Showing Ad: Interstitial_Android"},
      {"null ad", [](S& s) { s.interstitialLoad = Load::Neither; }, false, "null ad and null error"},
      {"consent update", [](S& s) { s.consentRequired = s.consentUpdateFails = true; }, false,
       "Consent information not updated"},
      {"consent form", [](S& s) { s.consentRequired = s.consentFormFails = true; }, false, "Consent form not loaded"},
  };
  for (const Case& c : cases) {
    AdsGame g;
    g.todayAlreadyAwarded();
    c.set(g.ads().settings);
    LogCapture log;
    g.driver->open("MainScene");
    g.driver->seconds(2);
    if (c.showInterstitial) {
      FullBanner::showInterstitial();
      g.driver->frames(2);
    }
    bool asError = false;
    for (const std::string& line : log.problems) asError |= line.find(c.told) != std::string::npos;
    EXPECT_TRUE(asError) << c.name << ": " << testing::PrintToString(log.problems);
  }
}

TEST(AdsSettings, AKeyOrValueNotUnderstoodIsNamedOnceAndChangesNothing) {
  testing_support::EngineFixture f;
  auto& app = f.engine->app();
  app.setValue("desktopAds.bannerFils", "false");   // a typo of bannerFills
  app.setValue("desktopAds.rewardedFills", "no");   // not true or false
  app.setValue("desktopAds.loadSeconds", "soon");
  app.setValue("desktopAds.interstitialLoad", "fails");
  app.setValue("desktopAds.videoSeconds", "2.5");
  LogCapture log;
  auto& ads = platform::sdk::DesktopAds::instance();
  platform::sdk::DesktopAds::instance();
  ASSERT_EQ(log.problems.size(), 3u) << testing::PrintToString(log.problems);
  EXPECT_NE(log.problems[0].find("desktopAds.rewardedFills=no ignored: the value must be true or false"),
            std::string::npos);
  EXPECT_NE(log.problems[1].find("desktopAds.loadSeconds=soon ignored"), std::string::npos);
  const std::string& unknown = log.problems[2];
  EXPECT_NE(unknown.find("desktopAds.bannerFils is not a setting"), std::string::npos) << unknown;
  for (const char* known : {"bannerFills", "interstitialLoad", "rewardedFills", "videoSeconds"})
    EXPECT_NE(unknown.find(std::string(known)), std::string::npos) << known;
  // The settings understood are taken, the others keep their defaults.
  EXPECT_TRUE(ads.settings.bannerFills);
  EXPECT_TRUE(ads.settings.rewardedFills);
  EXPECT_DOUBLE_EQ(ads.settings.loadSeconds, 0.5);
  EXPECT_EQ(ads.settings.interstitialLoad, Load::Fails);
  EXPECT_DOUBLE_EQ(ads.settings.videoSeconds, 2.5);
}
