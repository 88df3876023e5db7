/*
 * Loads the main screen again and again under a clock the test moves, to pin down when the rate
 * dialog opens: enough starts, and enough time since the first one. Rating builds on the
 * Announcements fixture, whose load() makes a start and whose today gives the time. The start
 * count and first stamp live in the preferences, so a test can build them up with loads() or write
 * them beforehand.
 */
#include <gtest/gtest.h>

#include "messages/DialogRateUs.h"
#include "tests/messages/MessageDialogsEnv.h"

using namespace platform;
using messages_env::Announcements;

namespace {
struct Rating : Announcements {
  Rating() {
    engine->app().setValue("notifications.endpoint", "");  // no announcements unless a test stores one
    engine->prefs().setInt(DialogNotification::KEY_FIRST_OPEN, 1);
  }
  // Hides the base's kBody within Rating; the inherited shown() and press() still use the
  // announcement's path, while asked() uses this one.
  static inline const std::string kBody = "Canvas/Dialogs/DialogRateUs/Body";
  bool asked() {
    Element* b = engine->find(kBody);
    return b && b->activeInHierarchy();
  }
  int count() { return engine->prefs().getInt(DialogRateUs::KEY_LAUNCH_COUNT); }
  float first() { return engine->prefs().getFloat(DialogRateUs::KEY_FIRST_LAUNCH); }
  void later(int seconds) { today += std::chrono::seconds(seconds); }
  // Loads the screen n times; answers on which of them the dialog opened.
  std::vector<int> loads(int n) {
    std::vector<int> opened;
    for (int i = 1; i <= n; ++i) {
      load();
      if (asked()) opened.push_back(i);
    }
    return opened;
  }
};
}  // namespace

TEST(DialogRateUs, OpensOnTheEighthStartTwoDaysAfterTheFirst) {
  Rating r;
  int64_t start = DialogRateUs::GetCurrentUnixTimestampMillis();
  EXPECT_EQ(start, 1766577600);
  EXPECT_TRUE(r.loads(8).empty()) << "eight starts within two days";
  EXPECT_EQ(r.count(), 8);
  EXPECT_EQ(r.first(), static_cast<float>(start)) << "stored as a 32-bit float";
  r.later(172800 - 600);
  EXPECT_TRUE(r.loads(1).empty());
  // Now exactly 172800 seconds after the start. As a float the clock 1766750400 rounds up to
  // 1766750464, which equals the stored 1766577664 plus 172800, so the dialog opens.
  r.later(600);
  ASSERT_EQ(r.loads(1), std::vector<int>{1});
  EXPECT_EQ(r.count(), 10);
  EXPECT_TRUE(DialogNotification::shaMostrat());
  EXPECT_EQ(r.driver->text(Rating::kBody + "/ImageBackground/Buttons/ButtonRateNow"), "Rate now");
}

TEST(DialogRateUs, TheComparisonIsMadeInFloat) {
  // The stored stamp is exact only to 128 seconds, and so is the clock it is
  // compared with: the prompt may come up to a couple of minutes early.
  float first = 0;
  {
    // The block ends this fixture before a probe is made, because its destructor resets the shared
    // clock source that a probe installs.
    Rating r;
    r.today = std::chrono::system_clock::from_time_t(1766577663);  // rounds up to ...7664 as a float
    r.loads(8);
    first = r.first();
  }
  EXPECT_EQ(first, 1766577664.0f);
  for (int s = 172800 - 200; s <= 172800; s += 8) {
    Rating probe;
    probe.engine->prefs().setInt(DialogRateUs::KEY_LAUNCH_COUNT, 8);
    probe.engine->prefs().setFloat(DialogRateUs::KEY_FIRST_LAUNCH, first);
    probe.today = std::chrono::system_clock::from_time_t(1766577663 + s);
    volatile float due = first + 172800.0f;
    // True from s = 172744, 56 seconds early: the clock 1766750407 rounds up to the due value
    // 1766750464. At s = 172736 it is 1766750399 and rounds down to 1766750336.
    bool expected = !(due > static_cast<float>(1766577663 + s));
    probe.load();
    EXPECT_EQ(probe.asked(), expected) << s;
  }
}

TEST(DialogRateUs, NoThanksStartsTheCountAgainRateNowEndsIt) {
  Rating r;
  r.loads(1);
  r.later(3 * 86400);
  // The single start before the three days counts too, so the seventh load here is the eighth
  // start. Left unanswered, the dialog returns on the next loads.
  ASSERT_EQ(r.loads(9), (std::vector<int>{7, 8, 9}));
  r.driver->click(Rating::kBody + "/ImageBackground/Buttons/ButtonNoThanks");
  EXPECT_FALSE(r.asked());
  EXPECT_EQ(r.count(), 0);
  float first = r.first();
  EXPECT_EQ(r.loads(8), (std::vector<int>{8})) << "back on the eighth start after no-thanks";
  EXPECT_EQ(r.first(), first) << "the first start stays";

  r.driver->click(Rating::kBody + "/ImageBackground/Buttons/ButtonRateNow");
  EXPECT_FALSE(r.asked());
  EXPECT_EQ(r.engine->prefs().getInt(DialogRateUs::KEY_DONT_SHOW), 1);
  EXPECT_EQ(Util::lastOpenedUrl(), "market://details?id=com.vorla.trivia");
  int count = r.count();
  EXPECT_TRUE(r.loads(5).empty());
  EXPECT_EQ(r.count(), count) << "nothing is counted any more";
}

TEST(DialogRateUs, AClockSetBackWaitsForTheFirstStartAgain) {
  Rating r;
  r.loads(8);
  r.later(-30 * 86400);
  EXPECT_TRUE(r.loads(3).empty());
  r.later(30 * 86400 + 2 * 86400);
  EXPECT_EQ(r.loads(1), std::vector<int>{1});
}

TEST(DialogRateUs, OnlyOneDialogALoad) {
  Rating r;
  r.engine->prefs().setInt(DialogRateUs::KEY_LAUNCH_COUNT, 20);
  r.engine->prefs().setFloat(DialogRateUs::KEY_FIRST_LAUNCH, 1000.0f);
  // Both dialogs are now due: 20 starts since stamp 1000 satisfy the rate rule, and this record
  // supplies the announcement, which goes first.
  r.store({"1", "5", "com.vorla.other", "News", "p", "-"});
  r.load();
  EXPECT_TRUE(r.shown()) << "the announcement";
  EXPECT_FALSE(r.asked()) << "the rate dialog waits";
  EXPECT_EQ(r.count(), 21) << "though the start was counted";
  r.press("Button1");  // close: no announcement until tomorrow
  r.load();
  EXPECT_FALSE(r.shown());
  EXPECT_TRUE(r.asked());
}
