#include <gtest/gtest.h>

#include "shell/IphoneId.h"
#include "shell/AppParams.h"
#include "shell/Util.h"
#include "tests/support/TestEnv.h"

using testing_support::EngineFixture;

TEST(Mail, ProblemReportBodyAndEscaping) {
  EngineFixture f;
  f.engine->prefs().setString("IDIOMA", "en");
  Util::SendEmail();
  const std::string& url = f.engine->headless()->lastUrl;
  std::string prefix = "mailto:" + AppParams::config("supportMail") + "?subject=Game%20bugs&body=";
  ASSERT_EQ(url.substr(0, prefix.size()), prefix);
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_EQ(testing_support::percentDecoded(url.substr(prefix.size())), "\r\ncom.vorla.trivia\r\nen\r\n\r\n--- Vorla Trivia 1.0.0 ---\r\n\r\n");

  EXPECT_EQ(Util::MyEscapeURL("1 + 1 = 2"), "1%20%2B%201%20%3D%202");
  EXPECT_EQ(testing_support::percentDecoded(Util::MyEscapeURL("días + ñ")), "días + ñ");
}

TEST(StoreLinks, ByPlatform) {
  EngineFixture f;
  std::string id = AppParams::config("stores.iosAppId");
  ASSERT_EQ(id.size(), 10u);

  f.engine->app().setPlatformId("LinuxPlayer");
  Util::goToRateApp();
  EXPECT_EQ(Util::lastOpenedUrl, "market://search?q=Vorla Games");
  EXPECT_EQ(Util::getDownloadLink(), "https://play.google.com/store/apps/details?id=com.vorla.trivia");
  EXPECT_EQ(IphoneId::getIphoneId("com.vorla.trivia"), "com.vorla.trivia");

  f.engine->app().setPlatformId("Android");
  Util::goToRateApp("com.other.app");
  EXPECT_EQ(Util::lastOpenedUrl, "market://details?id=com.other.app");
  Util::goToMyAPPs();
  EXPECT_EQ(Util::lastOpenedUrl, "market://search?q=pub:Vorla+Games");

  f.engine->app().setPlatformId("IPhonePlayer");
  EXPECT_EQ(IphoneId::getIphoneId("com.vorla.trivia"), id);
  Util::goToRateThisApp();
  EXPECT_EQ(Util::lastOpenedUrl, "itms-apps://apps.apple.com/app/id" + id);
  Util::goToRateApp("com.other.app");  // another app's package is used as the id unchanged
  EXPECT_EQ(Util::lastOpenedUrl, "itms-apps://apps.apple.com/app/idcom.other.app");
  EXPECT_EQ(Util::getDownloadLink(), "https://apps.apple.com/app/id" + id);
  EXPECT_FALSE(Util::isAppIsntalled("com.other.app"));
}

TEST(Sharing, DesktopSharesNothing) {
  EngineFixture f;
  Util::lastOpenedUrl.clear();
  Util::share("I scored 900");
  Util::share();
  EXPECT_TRUE(Util::lastOpenedUrl.empty());
  EXPECT_TRUE(f.engine->headless()->lastUrl.empty());
}
