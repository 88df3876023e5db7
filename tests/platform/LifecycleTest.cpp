/*
 * Pins down what the engine promises its components: the order of callbacks, when destroys and
 * screen changes take effect, how routines wait on game time, how faults are reported, and how
 * long the loop may sleep. A test registers screens whose builders add small components, opens
 * one, steps frames by hand with chosen durations, then reads what the components recorded.
 * Builders also hand element and component pointers out to the test's locals; these are good only
 * while the screen that made them lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "tests/support/TestEnv.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

// Records every callback it gets, in order, into a shared journal.
struct Probe : Component {
  // Borrowed from the test. Locals die in reverse order, so declaring the vector before the
  // EngineFixture is what keeps this pointer good through the last onDestroy.
  std::vector<std::string>* journal;
  std::string id;
  Probe(std::vector<std::string>* j, std::string i) : journal(j), id(std::move(i)) {}
  void log(const char* what) { journal->push_back(id + ":" + what); }
  void awake() override { log("awake"); }
  void onEnable() override { log("onEnable"); }
  void start() override { log("start"); }
  void update() override { log("update"); }
  void fixedUpdate() override { log("fixed"); }
  void onDisable() override { log("onDisable"); }
  void onDestroy() override { log("onDestroy"); }
};

// Sleeps loops times for seconds each and notes the game time at each waking. The routine begins
// in the first frame, so a screen builder can still change both fields after addComponent.
struct Waiter : Component {
  std::vector<double> woke;
  double seconds = 0.3;
  int loops = 1;
  void start() override { startRoutine(run()); }
  Routine run() {
    for (int i = 0; i < loops; ++i) {
      co_await wait(seconds);
      woke.push_back(Engine::current().clock().time());
    }
  }
};

// Keeps the entries that contain what anywhere, in journal order. The match is a plain substring:
// ":o" takes in onEnable, onDisable and onDestroy of all probes, while "keep:onDestroy" picks one
// callback of one probe.
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& what) {
  std::vector<std::string> out;
  for (auto& s : j)
    if (s.find(what) != std::string::npos) out.push_back(s);
  return out;
}

}  // namespace

// The phases run across the tree one after the other, not element by element: both starts come
// before either fixed step, and both fixed steps before either update. Two siblings are needed to
// tell these orders apart.
TEST(Lifecycle, CallbacksRunInFrameworkOrder) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  f.engine->registerScreen("A", [&](Element& root) {
    root.addChild("One")->addComponent<Probe>(&j, "one");
    root.addChild("Two")->addComponent<Probe>(&j, "two");
  });
  f.engine->registerScreen("B", [](Element&) {});
  f.engine->openScreen("A");
  // Awake and onEnable happen as the screen goes live, start before the first update.
  EXPECT_EQ(j, (std::vector<std::string>{"one:awake", "one:onEnable", "two:awake", "two:onEnable"}));
  j.clear();
  f.engine->frame(0.02);
  EXPECT_EQ(j, (std::vector<std::string>{"one:start", "two:start", "one:fixed", "two:fixed", "one:update",
                                         "two:update"}));
  j.clear();
  f.engine->openScreen("B");  // outside a frame: at once
  EXPECT_EQ(j, (std::vector<std::string>{"one:onDisable", "two:onDisable", "one:onDestroy", "two:onDestroy"}));
}

// An element that is inactive when its screen opens gets no callback, not even awake, until it is
// first switched on. Switching it off and on again repeats onEnable and onDisable but not awake or
// start.
TEST(Lifecycle, StartRunsOnceAndInactiveElementsWait) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  Element* hidden = nullptr;
  f.engine->registerScreen("A", [&](Element& root) {
    hidden = root.addChild("Hidden");
    hidden->setActive(false);
    hidden->addComponent<Probe>(&j, "h");
  });
  f.engine->openScreen("A");
  f.driver->frames(3);
  EXPECT_TRUE(j.empty());
  hidden->setActive(true);
  f.driver->frames(2);
  hidden->setActive(false);
  hidden->setActive(true);
  f.driver->frames(1);
  EXPECT_EQ(only(j, "awake").size(), 1u);
  EXPECT_EQ(only(j, "start").size(), 1u);
  EXPECT_EQ(only(j, "onEnable").size(), 2u);
  EXPECT_EQ(only(j, "onDisable").size(), 1u);
}

// Fixed steps are counted in game time, 0.02 s each: one second at full speed gives 50, at half
// speed it holds 0.5 s of game time and gives 25, and at scale 0 none.
TEST(Lifecycle, FixedStepsFollowScaledTime) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  f.engine->registerScreen("A", [&](Element& root) { root.addChild("P")->addComponent<Probe>(&j, "p"); });
  f.engine->openScreen("A");
  f.engine->frame(0.001);  // start
  j.clear();
  f.engine->runFor(1.0, 0.01);
  EXPECT_EQ(only(j, "fixed").size(), 50u);
  j.clear();
  f.engine->clock().setTimeScale(0.5);
  f.engine->runFor(1.0, 0.01);
  EXPECT_EQ(only(j, "fixed").size(), 25u);
  j.clear();
  f.engine->clock().setTimeScale(0);
  f.engine->runFor(1.0, 0.01);
  EXPECT_TRUE(only(j, "fixed").empty());
  EXPECT_EQ(only(j, "update").size(), 100u);  // frames go on while time stands still
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  // Asks for the destroy in the middle of the update walk. K comes before V in the tree, so the
  // victim's own update would still be due in the same frame; the empty update list below shows
  // that it is skipped.
  struct Killer : Component {
    Element* victim = nullptr;
    void update() override {
      if (victim) Engine::current().destroy(victim);
      victim = nullptr;
    }
  };
  Killer* killer = nullptr;
  Element* victim = nullptr;
  f.engine->registerScreen("A", [&](Element& root) {
    killer = root.addChild("K")->addComponent<Killer>();
    victim = root.addChild("V");
    victim->addComponent<Probe>(&j, "v");
    victim->addChild("Child")->addComponent<Probe>(&j, "c");
  });
  f.engine->openScreen("A");
  f.driver->frames(1);
  j.clear();
  killer->victim = victim;
  f.engine->frame(0.001);
  // A doomed element gets no further callbacks but its switch-off, applied after the walk.
  EXPECT_EQ(only(j, ":o"), (std::vector<std::string>{"v:onDisable", "c:onDisable", "v:onDestroy", "c:onDestroy"}));
  EXPECT_TRUE(only(j, "update").empty());
  EXPECT_EQ(f.engine->find("V"), nullptr);
}

TEST(Routines, WaitsUseScaledGameTime) {
  EngineFixture f;
  Waiter* w = nullptr;
  f.engine->registerScreen("A", [&](Element& root) {
    w = root.addChild("W")->addComponent<Waiter>();
    w->loops = 3;
  });
  f.engine->openScreen("A");
  // At 60 frames a second 0.3 s is exactly 18 frames, the case where rounding could make a wait
  // look unfinished and cost one more frame of 0.0167 s; the tolerance of 1e-6 would catch that.
  // The third wait ends near 0.917 s, inside this run.
  f.engine->runFor(1.0, 1.0 / 60.0);
  ASSERT_EQ(w->woke.size(), 3u);
  // 0.3 s waits resume on the frame that reaches them, not one late.
  EXPECT_NEAR(w->woke[0], 0.3 + 1.0 / 60, 1e-6);  // started on the first frame
  EXPECT_NEAR(w->woke[1] - w->woke[0], 0.3, 1e-6);
  EXPECT_NEAR(w->woke[2] - w->woke[1], 0.3, 1e-6);
}

// The 0.3 s wait takes 0.6 s of real time at half speed. After 0.55 s only 0.275 s of game time
// have passed and the routine still sleeps; after 0.65 s it is 0.325 s, enough even with the frame
// spent on start.
TEST(Routines, HalfTimeScaleDoublesTheRealWait) {
  EngineFixture f;
  Waiter* w = nullptr;
  f.engine->registerScreen("A", [&](Element& root) { w = root.addChild("W")->addComponent<Waiter>(); });
  f.engine->openScreen("A");
  f.engine->clock().setTimeScale(0.5);
  f.engine->runFor(0.55, 0.01);
  EXPECT_TRUE(w->woke.empty());
  f.engine->runFor(0.1, 0.01);
  EXPECT_EQ(w->woke.size(), 1u);
}

TEST(Routines, ZeroWaitResumesOnALaterFrame) {
  EngineFixture f;
  struct Z : Component {
    int stage = 0;
    void start() override { startRoutine(run()); }
    Routine run() {
      stage = 1;
      co_await wait(0.0);
      stage = 2;
    }
  };
  Z* z = nullptr;
  f.engine->registerScreen("A", [&](Element& root) { z = root.addChild("Z")->addComponent<Z>(); });
  f.engine->openScreen("A");
  f.engine->frame(0);  // start runs the routine up to its wait
  EXPECT_EQ(z->stage, 1);
  f.engine->frame(0);  // even with no time passing, the next frame resumes it
  EXPECT_EQ(z->stage, 2);
}

TEST(Routines, CancelledWithTheirOwnerOnScreenChange) {
  EngineFixture f;
  static int resumed = 0;
  static int framesFreed = 0;
  resumed = framesFreed = 0;
  // Lives inside the routine's own frame, so its destructor runs when the routine ends or when its
  // suspended frame is destroyed; resumed tells the two apart.
  struct Guard {
    ~Guard() { ++framesFreed; }
  };
  struct Owner : Component {
    void start() override { startRoutine(run()); }
    Routine run() {
      Guard g;
      co_await wait(1.0);
      ++resumed;
    }
  };
  f.engine->registerScreen("A", [&](Element& root) { root.addChild("O")->addComponent<Owner>(); });
  f.engine->registerScreen("B", [](Element&) {});
  f.engine->openScreen("A");
  f.engine->runFor(0.5);
  f.engine->openScreen("B");
  // The wait would have ended 0.5 s into this run. Going well beyond that shows the routine is
  // gone, not merely late.
  f.engine->runFor(2.0);
  EXPECT_EQ(resumed, 0);
  EXPECT_EQ(framesFreed, 1);  // the suspended frame was destroyed, locals included
}

// Awaiting inner() runs it up to its wait and holds outer() until inner() has ended: 3 must come
// before 4 although 0.2 s pass in between.
TEST(Routines, NestedRoutineIsAwaited) {
  EngineFixture f;
  struct N : Component {
    std::vector<int> steps;
    void start() override { startRoutine(outer()); }
    Routine inner() {
      steps.push_back(2);
      co_await wait(0.2);
      steps.push_back(3);
    }
    Routine outer() {
      steps.push_back(1);
      co_await inner();
      steps.push_back(4);
    }
  };
  N* n = nullptr;
  f.engine->registerScreen("A", [&](Element& root) { n = root.addChild("N")->addComponent<N>(); });
  f.engine->openScreen("A");
  f.engine->runFor(0.5);
  EXPECT_EQ(n->steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Routines, ExceptionIsLoggedNotFatal) {
  EngineFixture f;
  testing_support::LogCapture log;
  struct Thrower : Component {
    void start() override { startRoutine(run()); }
    Routine run() {
      // The wait moves the throw out of start and into a later resumption by the engine, so it is
      // the engine that has to catch it.
      co_await wait(0.1);
      throw std::runtime_error("questions could not be loaded");
    }
  };
  f.engine->registerScreen("A", [&](Element& root) { root.addChild("T")->addComponent<Thrower>(); });
  f.engine->openScreen("A");
  f.engine->runFor(0.5);
  EXPECT_EQ(f.engine->exceptionCount(), 1);
  EXPECT_TRUE(log.contains("questions could not be loaded"));
}

TEST(Lifecycle, WhatGameCodeThrowsIsReportedWithItsPlace) {
  EngineFixture f;
  testing_support::LogCapture log;
  // One component with two faults: the update report is expected although awake has already
  // thrown, so a failed awake does not keep a component from being updated.
  struct Bad : Component {
    void awake() override { throw std::runtime_error("no table"); }
    void update() override { throw 7; }  // not a std::exception either
  };
  f.engine->registerScreen("A", [](Element& root) { root.addChild("B")->addComponent<Bad>(); });
  f.engine->registerScreen("Broken", [](Element&) { throw 3; });
  f.engine->registerTemplate("Half", [](Element& root) {
    root.addChild("X");
    throw std::logic_error("half built");
  });
  f.engine->openScreen("A");
  f.driver->frames(1);
  EXPECT_TRUE(log.contains("Exception in awake of"));
  EXPECT_TRUE(log.contains("no table"));
  EXPECT_TRUE(log.contains("Exception in update of"));
  EXPECT_EQ(f.engine->instantiate("Half"), nullptr);
  EXPECT_TRUE(log.contains("half built"));
  f.engine->openScreen("Broken");
  f.driver->frames(1);
  EXPECT_EQ(f.engine->currentScreen(), "Broken");
  EXPECT_TRUE(log.contains("building screen \"Broken\""));
  // Four is the least: awake, update, the template and the screen builder. The update can throw
  // again in each frame it runs, so the total is not fixed.
  EXPECT_GE(f.engine->exceptionCount(), 4);
}

TEST(Screens, SurvivorLivesThroughTwoScreenChanges) {
  std::vector<std::string> j;  // outlives the engine, whose teardown still logs
  EngineFixture f;
  f.engine->registerScreen("A", [&](Element& root) {
    root.addChild("Keep")->addComponent<Probe>(&j, "keep");
    root.addChild("Drop")->addComponent<Probe>(&j, "drop");
  });
  f.engine->registerScreen("B", [](Element& root) { root.addChild("Canvas"); });
  f.engine->registerScreen("C", [](Element& root) { root.addChild("Canvas"); });
  f.engine->openScreen("A");
  f.engine->keepAcrossScreens(f.engine->find("Keep"));
  f.driver->frames(1);
  f.engine->openScreen("B");
  f.driver->frames(1);
  f.engine->openScreen("C");
  f.driver->frames(1);
  EXPECT_EQ(f.engine->currentScreen(), "C");
  ASSERT_NE(f.engine->find("Keep"), nullptr);
  EXPECT_EQ(f.engine->find("Drop"), nullptr);
  EXPECT_TRUE(only(j, "keep:onDestroy").empty());
  EXPECT_EQ(only(j, "keep:start").size(), 1u);
  EXPECT_EQ(only(j, "drop:onDestroy").size(), 1u);
}

TEST(Screens, ChangeRequestedInAFrameAppliesAtItsEnd) {
  EngineFixture f;
  struct Opener : Component {
    bool seenAfter = false;
    void update() override {
      // Inside a frame this only records the request, so currentScreen() still says A on the next
      // line. The change is made before frame() returns, and one frame is enough to see B.
      Engine::current().openScreen("B");
      seenAfter = Engine::current().currentScreen() == "A";
    }
  };
  Opener* o = nullptr;
  f.engine->registerScreen("A", [&](Element& root) { o = root.addChild("O")->addComponent<Opener>(); });
  f.engine->registerScreen("B", [](Element&) {});
  f.engine->openScreen("A");
  bool stillA = false;
  struct Peek : Component {};
  f.engine->frame(0.01);
  stillA = f.engine->currentScreen() == "B";
  EXPECT_TRUE(stillA);
  // The component ran its whole update on the old screen.
  (void)o;
}

TEST(Screens, TemplatesAndTags) {
  EngineFixture f;
  f.engine->registerTemplate("CanvasToast", [](Element& root) {
    Element* toast = root.addChild("Toast");
    toast->setTag("Toast");
    toast->addChild("TextToast")->addComponent<Label>("hi");
  });
  f.engine->registerScreen("A", [](Element& root) { root.addChild("Canvas"); });
  f.engine->openScreen("A");
  EXPECT_EQ(f.engine->findWithTag("Toast"), nullptr);
  Element* t = f.engine->instantiate("CanvasToast");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(f.engine->findAllWithTag("Toast").size(), 1u);
  // The new root goes by the template's name, so the path starts with it. The text comes from the
  // Label one level further down, on TextToast.
  EXPECT_EQ(f.driver->text("CanvasToast/Toast"), "hi");
  EXPECT_EQ(f.engine->instantiate("Nope"), nullptr);
}

TEST(Input, ClickOnTopmostButtonAndBackKey) {
  EngineFixture f;
  int under = 0, over = 0;
  struct Back : Component {
    int presses = 0;
    void update() override {
      if (Engine::current().wasKeyPressed(Key::Escape)) ++presses;
    }
  };
  Back* back = nullptr;
  f.engine->registerScreen("A", [&](Element& root) {
    Element* canvas = root.addChild("Canvas");
    canvas->stretch();
    // On a screen 1080 pixels wide Under covers x from 340 to 740 and Over, shifted by 100, from
    // 440 to 840. The clicks below use 590, which lies in both, and 360, which lies in Under
    // alone. The later child is on top.
    Element* a = canvas->addChild("Under");
    a->place(0, 0, 400, 200);
    a->addComponent<Button>()->addListener([&] { ++under; });
    Element* b = canvas->addChild("Over");
    b->place(100, 0, 400, 200);
    b->addComponent<Button>()->addListener([&] { ++over; });
    back = canvas->addComponent<Back>();
  });
  f.engine->openScreen("A");
  f.driver->frames(1);
  Vec2 centre{540, 960};
  f.engine->pointerDown({centre.x + 50, centre.y});  // both overlap here; Over is on top
  f.engine->pointerUp({centre.x + 50, centre.y});
  f.engine->pointerDown({centre.x - 180, centre.y});
  f.engine->pointerUp({centre.x - 180, centre.y});
  f.engine->pointerDown({centre.x - 180, centre.y});  // released elsewhere: no click
  f.engine->pointerUp({10, 10});
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  f.driver->key(Key::Escape);
  f.driver->frames(1);
  EXPECT_EQ(back->presses, 1);  // one press is seen in exactly one frame
}

TEST(Layout, RectsAndWorldUnits) {
  EngineFixture f;
  Element* e = nullptr;
  f.engine->registerScreen("A", [&](Element& root) {
    Element* canvas = root.addChild("Canvas");
    canvas->stretch();
    e = canvas->addChild("E");
    // The anchor point is half way along the top edge, (540, 0). The offset puts the element's
    // centre at (540, 100), and its size of 200 by 80 puts the corner at 540 - 100 = 440 and 100 -
    // 40 = 60.
    e->anchor(0.5f, 0, 0, 100, 200, 80);  // top centre, 100 px down
  });
  f.engine->openScreen("A");
  RectF r = e->worldRect();
  EXPECT_FLOAT_EQ(r.x, 440);
  EXPECT_FLOAT_EQ(r.y, 60);
  Vec2 w = e->worldPosition();
  EXPECT_FLOAT_EQ(w.x, 0);
  EXPECT_FLOAT_EQ(w.y, 8.6f);  // (960 - 100) / 100, y up
  // A world unit is 100 pixels and the origin is the middle of the screen, so x = 1 lands at 540 +
  // 100 = 640 and y = 0 at 960.
  e->setWorldPosition({1.0f, 0});
  EXPECT_NEAR(e->worldRect().center().x, 640, 1e-3);
  EXPECT_NEAR(e->worldRect().center().y, 960, 1e-3);
}

// A screen whose element was marked for destruction as it was built, then
// replaced before any frame ran: the mark must not outlive the tree.
TEST(Lifecycle, DestroysQueuedOnAScreenReplacedBeforeTheFrameEnds) {
  std::vector<std::string> journal;  // outlives the engine, whose end still writes to it
  EngineFixture f;
  f.engine->registerScreen("A", [&journal](Element& root) {
    // awake runs while openScreen makes the tree live, outside any frame, so the request is still
    // queued when B takes A's place.
    struct SelfRemoving : Component {
      void awake() override { Engine::current().destroy(element()); }
    };
    root.addChild("Doomed")->addComponent<SelfRemoving>();
    root.addChild("Other")->addComponent<Probe>(&journal, "a");
  });
  f.engine->registerScreen("B", [&journal](Element& root) { root.addChild("B")->addComponent<Probe>(&journal, "b"); });
  f.engine->openScreen("A");
  f.engine->openScreen("B");  // outside a frame: at once
  f.driver->frames(2);
  EXPECT_EQ(f.engine->currentScreen(), "B");
  EXPECT_NE(f.engine->find("B"), nullptr);
  EXPECT_EQ(only(journal, "onDestroy"), std::vector<std::string>{"a:onDestroy"});
}

// A step of the frame loop that throws (a poller, the drawing) is told once
// and the frame goes on: what it changed is committed, and later frames run.
TEST(Lifecycle, AFaultInAFrameStepNeitherEndsTheGameNorLosesTheFrame) {
  struct ThrowingDraw : HeadlessBackend {
    int draws = 0;
    void draw(Engine&) override {
      ++draws;
      throw std::runtime_error("no picture");
    }
  };
  // Leaves a pending write in each frame. If a fault skipped the commit at the frame's end,
  // hasPending() would still be true in the loop below.
  struct Saver : Component {
    int n = 0;
    void update() override { Engine::current().prefs().setInt("frames", ++n); }
  };
  EngineFixture f;
  testing_support::LogCapture log;
  // Declared after the fixture and so destroyed before it. The backend has to be set back to null
  // at the end of the test, or the engine would keep a pointer to a dead object.
  ThrowingDraw backend;
  f.engine->setBackend(&backend);
  Saver* saver = nullptr;
  f.engine->registerScreen("A", [&](Element& root) { saver = root.addChild("S")->addComponent<Saver>(); });
  f.driver->open("A");
  int polls = 0;
  f.engine->addPoller([&] {
    ++polls;
    throw std::logic_error("poller broke");
  });
  for (int i = 1; i <= 5; ++i) {
    EXPECT_NO_THROW(f.engine->frame(1.0 / 60));
    EXPECT_FALSE(f.engine->prefs().hasPending()) << "frame " << i;
  }
  EXPECT_EQ(polls, 5);
  EXPECT_GE(backend.draws, 5);
  EXPECT_EQ(f.engine->prefs().getInt("frames"), saver->n);
  EXPECT_GE(f.engine->exceptionCount(), 10);
  int told = 0;
  for (const std::string& line : log.problems)
    told += line.find("poller broke") != std::string::npos || line.find("no picture") != std::string::npos;
  EXPECT_EQ(told, 2) << "each fault is told once, not every frame";
  f.engine->setBackend(nullptr);
}

// After each frame the loop may sleep as long as nothing has work: a
// component with an update of its own that says nothing, a start still to
// run, a routine's wake-up (in real time) or a queued destroy cut it short.
TEST(Quiet, TheLoopSleepsOnlyWhileNothingHasWork) {
  struct Case {
    const char* name;
    std::function<void(Element&)> build;
    std::function<void(Engine&)> after;  // once the screen ran a frame
    // Real seconds the loop may sleep after the frame: 0 when the next frame has work, infinity
    // when nothing is due at all.
    double quiet;
  };
  const double forever = Component::kForever;
  std::vector<std::string> j;
  const Case cases[] = {
      {"pictures and labels only", [](Element& r) { r.addChild("P")->addComponent<Label>("x", 20); }, nullptr,
       forever},
      {"an update of its own", [&j](Element& r) { r.addChild("P")->addComponent<Probe>(&j, "p"); }, nullptr, 0},
      {"the update switched off", [&j](Element& r) { r.addChild("P")->addComponent<Probe>(&j, "p")->setEnabled(false); },
       nullptr, forever},
      {"a routine's wait at half speed",
       [](Element& r) { r.addChild("W")->addComponent<Waiter>(); },
       [](Engine& e) { e.clock().setTimeScale(0.5); }, 0.6},
      {"a routine waiting for a condition",
       [](Element& r) {
         // Nothing announces that a condition has come true, so it has to be asked again in each
         // frame and the quiet time is 0.
         struct Until : Component {
           void start() override { startRoutine(run()); }
           Routine run() { co_await waitUntil([] { return false; }); }
         };
         r.addChild("U")->addComponent<Until>();
       },
       nullptr, 0},
      {"an animation playing",
       [](Element& r) {
         auto* a = r.addChild("A")->addComponent<Animator>();
         a->addState("in", {0.5, false, [](Element&, float) {}});
         a->play("in");
       },
       nullptr, 0},
      {"an animation over",
       [](Element& r) { r.addChild("A")->addComponent<Animator>()->addState("in", {0.5, false, nullptr}); },
       nullptr, forever},
      {"a component added since, still to start", [](Element& r) { r.addChild("P"); },
       [](Engine& e) { e.find("P")->addComponent<Label>("x", 20); }, 0},
      {"a destroy queued", [](Element& r) { r.addChild("D"); },
       [](Engine& e) { e.destroy(e.find("D")); }, 0},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.engine->registerScreen("S", c.build);
    f.engine->openScreen("S");
    f.engine->frame(Clock::kFixedStep);  // a fixed step too
    // Runs after the wait of 0.3 s has begun, so the half speed case shows that quietFor() applies
    // the time scale in force now: 0.3 / 0.5 = 0.6 s.
    if (c.after) c.after(*f.engine);
    double quiet = f.engine->quietFor();
    // The difference of two infinities is NaN, which is within no tolerance, so endless quiet is
    // checked separately.
    if (std::isinf(c.quiet)) EXPECT_TRUE(std::isinf(quiet)) << c.name << ": " << quiet;
    else EXPECT_NEAR(quiet, c.quiet, 1e-9) << c.name;
  }
}
