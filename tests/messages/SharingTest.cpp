/*
 * Checks what the game hands to the outside through mail, store links and the clipboard. The mail
 * and store tests call Util directly and read back the address it opened; the sharing tests click
 * the screen's buttons and read the headless clipboard and the toasts. The platform id selects the
 * kind of store link and whether sharing copies text, so some tests switch it within one engine.
 */
#include <gtest/gtest.h>

#include "language/Idioma.h"
#include "platform/Element.h"
#include "platform/Text.h"
#include "screens/Screens.h"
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
  // Has to stop the test on a mismatch: substr(prefix.size()) below throws if the url is shorter
  // than the prefix.
  ASSERT_EQ(url.substr(0, prefix.size()), prefix);
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_EQ(testing_support::percentDecoded(url.substr(prefix.size())), "\r\ncom.vorla.trivia\r\nen\r\n\r\n--- Vorla Trivia 1.0.0 ---\r\n\r\n");

  // A plus sign must become %2B and a space %20, since form-style decoders turn a bare plus into a
  // space.
  EXPECT_EQ(Util::MyEscapeURL("1 + 1 = 2"), "1%20%2B%201%20%3D%202");
  EXPECT_EQ(testing_support::percentDecoded(Util::MyEscapeURL("días + ñ")), "días + ñ");
}

TEST(StoreLinks, ByPlatform) {
  EngineFixture f;
  std::string id = AppParams::config("stores.iosAppId");
  // The expected iPhone links below are built from this same value, so an empty id would match
  // itself; the length check rules that out.
  ASSERT_EQ(id.size(), 10u);

  f.engine->app().setPlatformId("LinuxPlayer");
  Util::goToRateApp();
  EXPECT_EQ(Util::lastOpenedUrl(), "market://details?id=com.vorla.trivia");
  Util::goToRateApp("com.vorla.wordrush");  // an offer of another game opens that game's page
  EXPECT_EQ(Util::lastOpenedUrl(), "market://details?id=com.vorla.wordrush");
  Util::goToMyAPPs();
  EXPECT_EQ(Util::lastOpenedUrl(), "market://search?q=pub:Vorla+Games");
  EXPECT_EQ(Util::getDownloadLink(), "https://play.google.com/store/apps/details?id=com.vorla.trivia");
  // Off the iPhone the package name comes back unchanged; under IPhonePlayer below it maps to the
  // configured id.
  EXPECT_EQ(IphoneId::getIphoneId("com.vorla.trivia"), "com.vorla.trivia");

  f.engine->app().setPlatformId("Android");
  Util::goToRateApp("com.other.app");
  EXPECT_EQ(Util::lastOpenedUrl(), "market://details?id=com.other.app");
  Util::goToMyAPPs();
  EXPECT_EQ(Util::lastOpenedUrl(), "market://search?q=pub:Vorla+Games");

  f.engine->app().setPlatformId("IPhonePlayer");
  EXPECT_EQ(IphoneId::getIphoneId("com.vorla.trivia"), id);
  Util::goToRateThisApp();
  EXPECT_EQ(Util::lastOpenedUrl(), "itms-apps://apps.apple.com/app/id" + id);
  Util::goToRateApp("com.other.app");  // another app's package is used as the id unchanged
  EXPECT_EQ(Util::lastOpenedUrl(), "itms-apps://apps.apple.com/app/idcom.other.app");
  EXPECT_EQ(Util::getDownloadLink(), "https://apps.apple.com/app/id" + id);
  EXPECT_FALSE(Util::isAppIsntalled("com.other.app"));
}

namespace {
// A desktop player with the side menu and the finish screen at hand.
struct Desk : EngineFixture {
  explicit Desk(const char* lang) {
    registerScreens(*engine);
    testing_support::withoutAdsAndDailyAward(*engine);
    engine->prefs().setString("IDIOMA", lang);
    engine->prefs().setInt("firts_time_coins_1", 1);
  }
  std::string& clipboard() { return engine->headless()->clipboard; }
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    // The tag alone does not decide: the name picks out the toast itself, whose TextToast child
    // holds the message. A toast counts while it exists, visible or not.
    for (platform::Element* e : engine->findAllWithTag(Util::TOAST_TAG))
      if (e->name() == "Toast") out.push_back(driver->text(e->path() + "/TextToast"));
    return out;
  }
  // The link follows the platform id at the time of the call, so build the expected text before
  // switching platforms.
  std::string sharedText(const std::string& txt) { return txt + " " + Util::getDownloadLink(); }
};
}  // namespace

TEST(Sharing, ADesktopCopiesTheTextAndSaysWhetherItDid) {
  struct Case {
    const char* lang;
    bool fails;
    const char* toast;
  };
  const Case cases[] = {
      {"en", false, "Copied to the clipboard"},
      {"es", false, "Copiado al portapapeles"},
      {"en", true, "Couldn't copy to the clipboard"},
      {"ru", true, "Не удалось скопировать в буфер обмена"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + (c.fails ? " failing" : ""));
    // A fresh engine for each case, so no clipboard text or toast carries over from the one
    // before.
    Desk d(c.lang);
    d.engine->headless()->clipboardFails = c.fails;
    d.driver->open("MainScene");
    d.driver->click("Canvas/Menu/ButtonMenu");
    d.driver->seconds(0.5);
    d.driver->click("Canvas/Menu/VerticalLayout/ButtonShare");
    std::string text = platform::text::replaceAll(Idioma::getText("compartir_punts"), "#appname", "Vorla Trivia");
    // A failed copy leaves the clipboard as it was, which is empty in a new engine.
    EXPECT_EQ(d.clipboard(), c.fails ? "" : d.sharedText(text));
    EXPECT_EQ(d.toasts(), std::vector<std::string>{c.toast});
    d.driver->seconds(2.6);
    EXPECT_TRUE(d.toasts().empty()) << "the toast goes";
  }
}

TEST(Sharing, TheFinishScreenCopiesItsTextAndAPhoneCopiesNothing) {
  Desk d("en");
  d.driver->open("FinishScene");
  d.driver->seconds(0.5);
  d.driver->click("Canvas/ButtonShare");
  EXPECT_EQ(d.clipboard(), d.sharedText("I'm playing Vorla Trivia! Think you can beat me?"));
  EXPECT_EQ(d.toasts(), std::vector<std::string>{"Copied to the clipboard"});
  // Long enough for the first toast to go; it would otherwise turn up in the phone checks below.
  d.driver->seconds(3);
  // A phone has its own share sheet: nothing goes to a clipboard, no toast.
  d.clipboard().clear();
  for (const char* phone : {"Android", "IPhonePlayer"}) {
    // Switched while the screen stays open, so the button has to look at the platform when it is
    // clicked.
    d.engine->app().setPlatformId(phone);
    d.driver->click("Canvas/ButtonShare");
    EXPECT_EQ(d.clipboard(), "") << phone;
    EXPECT_TRUE(d.toasts().empty()) << phone;
  }
}
