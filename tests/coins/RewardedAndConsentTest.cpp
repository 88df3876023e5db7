/*
 * Plays the game through clicks, keys and simulated time to check when the rewarded-video button
 * shows and pays, and how a consent answer reaches the ad networks. Where a test changes the SDK's
 * settings it does so before opening the screen, so the loads and the consent update that follow
 * already meet them. Results are read from outside: the coin balance, the button's visibility, and
 * the SDK's own counters and metadata.
 */
#include <gtest/gtest.h>

#include "coins/RewardedAdsButton.h"
#include "platform/Image.h"
#include "shell/GamePref.h"
#include "tests/coins/AdsEnv.h"

using Kind = platform::sdk::DesktopAds::Kind;
using platform::WallClock;

namespace {
// The starting balance of 100 makes a payment readable: 110 after one completed video, 120 after
// two, 100 when nothing was paid. No screen is opened here, which leaves room to change the
// settings first.
struct Rewarded : AdsGame {
  Rewarded() {
    todayAlreadyAwarded();
    CoinsHelper::saveCoins(100);
  }
  // The second that passes is what lets the video load, so after this a successful load already
  // shows the button.
  void open() {
    driver->open("MainScene");
    driver->seconds(1);
  }
  RewardedAdsButton* button() { return driver->require("Canvas/ButtonRewarded").getComponent<RewardedAdsButton>(); }
  // Both the alpha and the interactable flag must agree, and a button without a CanvasGroup counts
  // as hidden.
  bool visible() {
    auto* g = driver->require("Canvas/ButtonRewarded").getComponent<platform::CanvasGroup>();
    return g && g->alpha > 0.5f && g->interactable;
  }
  // Presses the button and watches for `seconds` before closing the video.
  void watch(double seconds) {
    driver->click("Canvas/ButtonRewarded");
    driver->frames(2);
    // A failed ASSERT leaves only this helper, so the calling test still runs its own checks
    // afterwards.
    ASSERT_TRUE(showing(Kind::Video));
    driver->seconds(seconds);
    driver->click("RewardedVideo/ButtonClose");
    driver->frames(3);
  }
};
}  // namespace

// The two payments test opposite mistakes. Paying for each callback would give 120 after the first
// video, while a guard never reset for the next video would leave 110 after the second.
TEST(RewardedVideo, HiddenUntilLoadedAndACompletedVideoPaysOnceEvenIfToldTwice) {
  Rewarded g;
  g.ads().settings.completionCallbacks = 2;  // the SDK tells of the completion twice
  // Opened directly rather than through open(), because the first check must come before any
  // second has passed.
  g.driver->open("MainScene");
  EXPECT_FALSE(g.visible()) << "nothing loaded yet";
  g.driver->seconds(1);
  ASSERT_TRUE(g.visible());
  g.watch(6.1);
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
  EXPECT_EQ(g.driver->text("Canvas/Coins/TextCoins"), "110");
  EXPECT_FALSE(g.visible()) << "the next video is loading";
  g.driver->seconds(1);
  // Read again a second later, so that a late repeat of the completion would be noticed too.
  EXPECT_EQ(CoinsHelper::getCoins(), 110);
  EXPECT_TRUE(g.visible());
  g.watch(6.1);
  EXPECT_EQ(CoinsHelper::getCoins(), 120) << "each completed video pays once";
}

// Two seconds of watching is too short to earn the coins, unlike the 6.1 used above. The later
// wait also shows that no new load brings the button back, as it does after a completed video.
TEST(RewardedVideo, ClosedEarlyPaysNothingAndTheButtonStaysAway) {
  for (bool byEscape : {false, true}) {
    Rewarded g;
    g.open();
    g.driver->click("Canvas/ButtonRewarded");
    g.driver->seconds(2);
    if (byEscape) g.driver->key(platform::Key::Escape);
    else g.driver->click("RewardedVideo/ButtonClose");
    g.driver->seconds(2);
    EXPECT_FALSE(g.showing(Kind::Video));
    EXPECT_EQ(g.engine->currentScreen(), "MainScene");
    EXPECT_EQ(CoinsHelper::getCoins(), 100);
    EXPECT_FALSE(g.visible());
    EXPECT_FALSE(g.button()->isPressable());
  }
}

TEST(RewardedVideo, FailedLoadOrShowLeavesTheButtonAway) {
  {
    Rewarded g;
    g.ads().settings.rewardedFills = false;
    g.open();
    EXPECT_FALSE(g.visible());
    g.driver->seconds(5);
    // The count is taken five seconds after the failure, so a delayed retry would raise it to 2.
    EXPECT_EQ(g.ads().loadsOf["Rewarded_Android"], 1) << "no retry";
  }
  {
    Rewarded g;
    // The load is left to succeed here, so the button can be pressed and the failure comes only
    // when the video should show.
    g.ads().settings.secondShowFails = true;
    g.open();
    g.driver->click("Canvas/ButtonRewarded");
    g.driver->seconds(2);
    EXPECT_FALSE(g.showing(Kind::Video));
    EXPECT_FALSE(g.visible());
    EXPECT_EQ(CoinsHelper::getCoins(), 100);
  }
}

// A null metaData means the key must be absent, which differs from a stored "false". Leaving the
// form with Escape counts as a refusal.
TEST(Consent, AskedOnlyWhereRequiredAndTheAnswerPassedOn) {
  struct Case {
    bool required;
    const char* press;  // the form's button, or nothing
    bool formShown;
    const char* metaData;
  } cases[] = {{false, nullptr, false, nullptr},
               {true, "ConsentForm/Card/ButtonConsent", true, "true"},
               {true, "ConsentForm/Card/ButtonDoNotConsent", true, "false"},
               {true, "escape", true, "false"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press ? c.press : "not required");
    AdsGame g;
    g.todayAlreadyAwarded();
    g.ads().settings.consentRequired = c.required;
    g.driver->open("MainScene");
    g.driver->seconds(1.5);
    // The update is requested even where consent is not required; only the form depends on the
    // setting.
    EXPECT_EQ(g.ads().consentUpdates, 1);
    EXPECT_EQ(g.showing(Kind::Consent), c.formShown);
    if (c.press && std::string(c.press) == "escape") g.driver->key(platform::Key::Escape);
    else if (c.press) g.driver->click(c.press);
    g.driver->seconds(1.5);
    EXPECT_FALSE(g.showing(Kind::Consent));
    // Counted after the second wait, so a form that came back after the answer would give 2.
    EXPECT_EQ(g.ads().consentFormsShown, c.formShown ? 1 : 0) << "asked once";
    // Looked up with find, since operator[] would insert the key and spoil the check for its
    // absence.
    auto it = g.ads().metaData.find("gdpr.consent");
    if (c.metaData) {
      ASSERT_NE(it, g.ads().metaData.end());
      EXPECT_EQ(it->second, c.metaData);
    } else {
      EXPECT_EQ(it, g.ads().metaData.end());
    }
    EXPECT_EQ(g.engine->currentScreen(), "MainScene");
  }
}

// Where consent applies the side menu offers "Privacy choices": the form
// again, and the new answer reaches the networks as soon as it is given.
TEST(Consent, PrivacyChoicesInTheMenuChangeTheAnswerAtOnce) {
  const std::string privacy = "Canvas/Menu/VerticalLayout/ButtonPrivacy";
  auto openMenu = [](AdsGame& g) {
    g.driver->click("Canvas/Menu/ButtonMenu");
    g.driver->seconds(0.6);
  };
  {
    AdsGame g;  // where no consent is asked, nothing to choose
    g.todayAlreadyAwarded();
    g.driver->open("MainScene");
    g.driver->seconds(1.5);
    openMenu(g);
    // The entry exists in the menu in both cases and is only switched off here.
    EXPECT_FALSE(g.engine->find(privacy)->activeSelf());
  }
  AdsGame g;
  g.todayAlreadyAwarded();
  g.ads().settings.consentRequired = true;
  g.driver->open("MainScene");
  g.driver->seconds(1.5);
  ASSERT_TRUE(g.showing(Kind::Consent));
  g.driver->click("ConsentForm/Card/ButtonConsent");
  g.driver->seconds(1.5);
  EXPECT_EQ(g.ads().metaData["gdpr.consent"], "true");
  openMenu(g);
  ASSERT_TRUE(g.engine->find(privacy)->activeInHierarchy());
  EXPECT_EQ(g.driver->text(privacy), "Opciones de privacidad");
  // Seven entries share the panel without touching one another.
  platform::Element* panel = g.engine->find("Canvas/Menu/VerticalLayout");
  // Walks down the panel with y growing downwards: each active entry must start at or below the
  // bottom of the one before. If one ends at 200, the next may start at 200 but not at 199.
  // Inactive entries are left out, and the children are expected in top-to-bottom order.
  float last = panel->worldRect().y;
  for (auto& child : panel->children()) {
    if (!child->activeSelf()) continue;
    platform::RectF r = child->worldRect();
    EXPECT_GE(r.y, last) << child->name();
    last = r.y + r.h;
  }
  EXPECT_LE(last, panel->worldRect().y + panel->worldRect().h);
  g.driver->click(privacy);
  g.driver->seconds(1.5);
  ASSERT_TRUE(g.showing(Kind::Consent)) << "the form again";
  EXPECT_EQ(g.ads().consentFormsShown, 2);
  g.driver->click("ConsentForm/Card/ButtonDoNotConsent");
  // Only three frames pass, so the new answer has to arrive without a restart or a timed wait.
  g.driver->frames(3);
  EXPECT_FALSE(g.showing(Kind::Consent));
  EXPECT_EQ(g.ads().consentAnswer(), platform::sdk::DesktopAds::Answer::Refused);
  EXPECT_EQ(g.ads().metaData["gdpr.consent"], "false") << "at once, not at the next start";
  EXPECT_EQ(g.engine->currentScreen(), "MainScene");
}

// The two clocks stand on either side of local midnight. The two seconds played cannot carry 23:59
// into the next day, so the first case stays before the limit throughout.
TEST(Consent, NothingAskedUntilTheTenthOfJanuary2024) {
  struct Case {
    int day, hour, minute;
    int updates;
  } cases[] = {{9, 23, 59, 0}, {10, 0, 1, 1}};
  for (const Case& c : cases) {
    AdsGame g(WallClock::fromLocal(2024, 1, c.day, c.hour, c.minute));
    g.todayAlreadyAwarded();
    g.ads().settings.consentRequired = true;
    g.driver->open("MainScene");
    g.driver->seconds(2);
    EXPECT_EQ(g.ads().consentUpdates, c.updates) << c.day << " " << c.hour << ":" << c.minute;
    // Before the date even the update is held back, not just the form.
    EXPECT_EQ(g.showing(Kind::Consent), c.updates > 0);
  }
}
