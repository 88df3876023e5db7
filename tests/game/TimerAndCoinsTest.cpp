/*
 * Steps a test engine through fixed frame times to check the countdown timer, the points worked
 * out from it, and the coins that fly to the wallet's counter. The timer tests share a small
 * screen whose label, bar and callback count show the timer's state. The coin tests build their
 * own screens and read landings from the wallet balance, since a landed coin adds one to it.
 * Expected times are measured on the engine's clock, so the results don't depend on the speed of
 * the machine.
 */
#include <gtest/gtest.h>

#include "coins/CoinEffect.h"
#include "coins/CoinsHelper.h"
#include "modes/Timer.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
struct TimerScreen : EngineFixture {
  Timer* timer = nullptr;
  Label* label = nullptr;
  Image* bar = nullptr;
  int finished = 0;
  explicit TimerScreen(int length, bool withCallback = false) {
    // The pointers are filled in when the screen is built, which happens in the open() call at the
    // end of this constructor. The length is captured by value; the fixture itself is captured by
    // pointer, so the members written are the test's own.
    engine->registerScreen("T", [=, this](Element& root) {
      Element* c = root.addChild("Canvas");
      timer = c->addComponent<Timer>();
      timer->timeSeconds = length;
      label = c->addChild("Time")->addComponent<Label>();
      bar = c->addChild("Bar")->addComponent<Image>();
      timer->textTime = label;
      timer->timeBar = bar;
      if (withCallback) timer->setCallback([this] { ++finished; });
    });
    driver->open("T");
  }
};
}  // namespace

TEST(Timer, CountsWholeSecondsAfterItsStartDelay) {
  TimerScreen s(5, true);
  s.timer->startTime();
  EXPECT_EQ(s.timer->getSecondsPlayed(), 0);
  EXPECT_EQ(s.label->text, "05");
  EXPECT_FLOAT_EQ(s.bar->fillAmount, 1);
  s.driver->seconds(1.0);  // paused for its first second
  EXPECT_EQ(s.timer->getSecondsPlayed(), 0);
  // The step is a whole second at once: 5 becomes 4, the label reads 04 and the bar shows 4/5 =
  // 0.8.
  s.driver->frames(1);  // the first running frame takes a second off
  EXPECT_EQ(s.timer->getSecondsPlayed(), 1);
  EXPECT_EQ(s.label->text, "04");
  EXPECT_FLOAT_EQ(s.bar->fillAmount, 0.8f);
  s.timer->upTime(10);
  EXPECT_FLOAT_EQ(s.timer->seconds, 14);
  s.timer->seconds = 4;
  // A step was taken just before, so the next ones come about 1, 2, 3, 4 and 5 s from here and
  // lead from 4 through 3, 2, 1 and 0 to -1. The time is up at that last step: not yet after 4.9
  // s, but done after 5.2 s.
  s.driver->seconds(4.9);
  EXPECT_EQ(s.finished, 0);
  s.driver->seconds(0.3);
  EXPECT_TRUE(s.timer->isTimeFinish);
  EXPECT_EQ(s.finished, 1);
  s.timer->startTime();  // the callback runs once in the component's life
  // A restart needs 1 s of delay plus 5 s to run out, so 8 s would be enough for a second call of
  // the callback.
  s.driver->seconds(8);
  EXPECT_EQ(s.finished, 1);
  EXPECT_EQ(s.label->text, "-01");  // left running, it keeps showing -1
}

TEST(Timer, HiddenTimerShowsNothingAndWithoutCallbackNeverEnds) {
  TimerScreen s(3);
  s.timer->isUPDateTExtOrImage = false;
  // The display flag is cleared before the start, and it affects only what is shown: the count
  // goes on, and after 1 + 3 = 4 s the timer is finished although no callback was set.
  s.timer->startTime();
  s.driver->seconds(6);
  EXPECT_EQ(s.label->text, "");  // refreshed empty on every running frame
  EXPECT_FALSE(s.bar->element()->activeSelf());
  EXPECT_TRUE(s.timer->isTimeFinish);
  EXPECT_EQ(s.finished, 0);
}

// Each counted second takes one second of frames, steady or uneven: the time
// is up one start delay plus the length after startTime().
TEST(Timer, KeepsTimeAtAnyFrameRate) {
  struct Rate {
    const char* name;
    std::vector<double> frames;  // frame times, repeated
  };
  const std::vector<Rate> rates = {{"30 a second", {1.0 / 30}},
                                   {"60 a second", {1.0 / 60}},
                                   {"144 a second", {1.0 / 144}},
                                   {"uneven", {1.0 / 50, 1.0 / 70, 1.0 / 144, 1.0 / 30}}};
  for (const Rate& r : rates) {
    for (int length : {5, 30}) {
      SCOPED_TRACE(std::string(r.name) + ", " + std::to_string(length) + " s");
      TimerScreen s(length, true);
      s.timer->startTime();
      double start = s.engine->clock().time(), longest = 0;
      // The second condition ends the loop for a timer that never finishes. Twice the length
      // leaves room for the delay even in the short case: 10 s against the expected 6 s.
      for (size_t i = 0; s.finished == 0 && s.engine->clock().time() - start < 2 * length; ++i) {
        double dt = r.frames[i % r.frames.size()];
        longest = std::max(longest, dt);
        s.engine->frame(dt);
      }
      // The end can only be seen at a frame boundary, so the tolerance grows with the longest
      // frame used: at 30 frames a second it is 2/30, about 0.067 s.
      EXPECT_NEAR(s.engine->clock().time() - start, length + 1, 2 * longest);
    }
  }
}

TEST(Points, FormulaAndFloor) {
  TimerScreen s(200);
  struct Case {
    int timeSeconds;
    float secondsLeft;
    int expected;
  };
  // The score is the share of time left times the maximum: 150 of 200 s gives 750. Low results are
  // raised to 50, as with 5 of 200 s, which would give 25. For 20 of 30 s the share is 666.7 and
  // the expected score 670.
  for (Case c : {Case{200, 200, 1000}, Case{200, 199, 995}, Case{200, 150, 750}, Case{200, 5, 50},
                 Case{30, 1, 50}, Case{30, 20, 670}}) {
    s.timer->timeSeconds = c.timeSeconds;
    s.timer->seconds = c.secondsLeft;
    EXPECT_EQ(Points::get(*s.timer, 1000), c.expected) << c.timeSeconds << "/" << c.secondsLeft;
  }
  EXPECT_EQ(Points::getFixes(true), 200);
  EXPECT_EQ(Points::getFixes(false), -100);
}

TEST(CoinRain, DailyAwardTimingCountDownAndLandings) {
  EngineFixture f;
  Label* plus = nullptr;
  Element *from = nullptr, *to = nullptr, *picture = nullptr;
  struct Owner : Component {};
  Owner* owner = nullptr;
  f.engine->registerTemplate("Coin", [](Element& root) {
    root.place(0, 0, 60, 60);
    root.addComponent<Image>(Color::rgba(255, 200, 0));
    root.addComponent<CoinEffect>();
  });
  f.engine->registerScreen("S", [&](Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    owner = c->addComponent<Owner>();
    picture = c->addChild("Award");
    picture->stretch();
    from = picture->addChild("From");
    from->place(0, 400, 10, 10);
    plus = picture->addChild("Plus")->addComponent<Label>("+10");
    to = c->addChild("Counter");
    to->anchor(1, 0, -100, 100, 200, 80);
    c->addChild("TextCoins");
    c->addComponent<CoinsHelper>()->TextCoins = c->findChild("TextCoins")->addComponent<Label>();
  });
  f.driver->open("S");
  CoinRain rain;
  rain.coinTemplate = "Coin";
  rain.launchPoint = from;
  rain.destination = to;
  rain.picture = picture;
  rain.countDown = plus;
  rain.coins = [] { return 10; };
  rain.gap = 0.15;
  rain.flight = 0.3f;
  double t0 = f.engine->clock().time();
  // The routine belongs to a component on the canvas, outside the picture that gets hidden during
  // the run.
  owner->startRoutine(rain.run());
  std::vector<std::string> labels;
  std::vector<int> balances;
  double hiddenAt = -1;
  Vec2 target = to->worldPosition();
  while (f.engine->clock().time() - t0 < 3.2) {
    f.engine->frame(0.01);
    // Values are noted only when they change, so each list is the sequence of states seen. A
    // number skipped within one frame of 0.01 s would be missing from it.
    if (labels.empty() || labels.back() != plus->text) labels.push_back(plus->text);
    if (balances.empty() || balances.back() != CoinsHelper::getCoins()) balances.push_back(CoinsHelper::getCoins());
    if (hiddenAt < 0 && !picture->activeSelf()) hiddenAt = f.engine->clock().time() - t0;
    // The counter is moved while coins are still being launched, 300 units in each frame of this
    // window, and every coin must still be credited.
    if (f.engine->clock().time() - t0 > 1.2 && f.engine->clock().time() - t0 < 1.25) to->anchoredPosition.x -= 300;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"+10", "+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", ""}));
  EXPECT_EQ(balances, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_NEAR(hiddenAt, 2.7, 0.03);
  (void)target;
}

TEST(CoinRain, CoinLandsExactlyWhereTheTargetWasAtLaunch) {
  struct Landing : Component {
    Vec2* out;
    explicit Landing(Vec2* o) : out(o) {}
    // The position is taken as the coin is destroyed, because the element can't be read after it
    // has landed.
    void onDestroy() override { *out = element()->worldPosition(); }
  };
  // Declared before the fixture so that it is destroyed after it: the Landing component writes
  // here even if the coin dies only with the engine.
  Vec2 landedAt{99, 99};
  EngineFixture f;
  Element *coin = nullptr, *target = nullptr;
  CoinEffect* effect = nullptr;
  f.engine->registerScreen("S", [&](Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    target = c->addChild("Target");
    target->place(300, -500, 50, 50);
    coin = c->addChild("Coin");
    coin->place(0, 0, 50, 50);
    effect = coin->addComponent<CoinEffect>();
    coin->addComponent<Landing>(&landedAt);
  });
  f.driver->open("S");
  effect->timeTakenDuringLerp = 0.3f;
  effect->endTarget = target;
  Vec2 end = target->worldPosition();
  double launched = f.engine->clock().time();
  effect->StartLerping();
  target->anchoredPosition = {-400, 0};  // moving it later changes nothing
  double landedTime = -1;
  // At most 40 frames of 0.02 s run, 0.8 s in all, so a coin that never lands leaves landedTime at
  // -1 and fails the check.
  for (int i = 0; i < 40 && landedTime < 0; ++i) {
    f.engine->frame(0.02);
    if (CoinsHelper::getCoins() == 1) landedTime = f.engine->clock().time() - launched;
  }
  EXPECT_NEAR(landedTime, 0.3, 0.021);  // the first fixed step at or after the flight time
  EXPECT_NEAR(landedAt.x, end.x, 1e-4);
  EXPECT_NEAR(landedAt.y, end.y, 1e-4);
}
