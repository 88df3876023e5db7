/*
 * Checks the small behaviours attached to UI elements by running an engine on virtual time.
 * Several tests use Pad, whose callback adds the behaviour while the screen is built; the test
 * then steps frames, presses or waits, and reads the element's state. The camera tests resize the
 * window instead, the gradient test works on a bare mesh, and the last test opens the game's own
 * main screen to see several behaviours together.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "screens/Screens.h"
#include "shell/Logs.h"
#include "tests/support/TestEnv.h"
#include "ui/Appear.h"
#include "ui/AspectUtility.h"
#include "ui/Destroy.h"
#include "ui/DialogFrame.h"
#include "ui/DoubleClick.h"
#include "ui/Gradient.h"
#include "ui/LongPressEventTrigger.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::LogCapture;

namespace {
// One pressable element on a screen; time moves on the virtual clock.
struct Pad : EngineFixture {
  Element* pad = nullptr;
  // The builder runs on open(), so pad and whatever dress attached are ready when the constructor
  // returns. It captures this, so a Pad must stay where it was built.
  explicit Pad(const std::function<void(Element*)>& dress = nullptr) {
    engine->registerScreen("S", [this, dress](Element& root) {
      Element* c = root.addChild("Canvas");
      c->stretch();
      pad = c->addChild("Pad");
      pad->place(0, 0, 300, 300);
      if (dress) dress(pad);
    });
    driver->open("S");
  }
  double now() const { return engine->clock().unscaledTime(); }
  // Takes an absolute time and steps at most 0.05 s a frame, shortening the last one: from 0 to
  // 0.12 it runs 0.05, 0.05 and 0.02. The small tolerance avoids an extra, nearly empty frame from
  // rounding, and a time already past runs none.
  void advanceTo(double t) {
    while (now() < t - 1e-9) engine->frame(std::min(0.05, t - now()));
  }
  void press() { engine->pressElement(pad); }
  void release() { engine->releaseElement(pad); }
};
}  // namespace

TEST(DoubleClick, PressTimingSequences) {
  struct Case {
    std::vector<double> presses;  // seconds after the first
    int events;
    float clickedAfter;
  };
  // A gap of 0.3 s makes a double click, while 0.7 s leaves the count at 2 without an event and
  // the next press clears it. After 1.5 s the late press itself clears the count instead of
  // starting a new one, so 1.7 brings it to 1 and only 1.9 gives the event. Four quick presses
  // make two events, not three, because the count starts over after each.
  for (const Case& c : {Case{{0, 0.3}, 1, 0}, Case{{0, 0.7}, 0, 2}, Case{{0, 0.7, 0.9}, 0, 0},
                        Case{{0, 1.5}, 0, 0}, Case{{0, 1.5, 1.7}, 0, 1}, Case{{0, 1.5, 1.7, 1.9}, 1, 0},
                        Case{{0, 0.2, 0.4, 0.6}, 2, 0}}) {
    int events = 0;
    DoubleClick* dc = nullptr;
    Pad p([&](Element* e) {
      dc = e->addComponent<DoubleClick>();
      dc->onDoubleClick.addListener([&] { ++events; });
    });
    double start = p.now() + 1;
    for (double t : c.presses) {
      p.advanceTo(start + t);
      // No frame runs between press and release, so only the gaps between presses take time.
      p.press();
      p.release();
    }
    std::string trace;
    for (double t : c.presses) trace += std::to_string(t) + " ";
    EXPECT_EQ(events, c.events) << trace;
    EXPECT_FLOAT_EQ(dc->clicked, c.clickedAfter) << trace;
  }
}

TEST(LongPress, OneEventPerHoldOnlyPastTheThreshold) {
  struct Case {
    std::vector<std::pair<double, double>> holds;  // (start, length) in seconds
    int events;
  };
  // The threshold lies between 0.4 and 0.6 s. A hold of 2 s still gives one event, and two holds
  // of 0.4 s give none, so held time must not add up across releases.
  for (const Case& c : {Case{{{0, 0.6}}, 1}, Case{{{0, 2.0}}, 1}, Case{{{0, 0.4}, {0.5, 0.4}}, 0},
                        Case{{{0, 0.6}, {1.0, 0.6}}, 2}}) {
    int events = 0;
    Pad p([&](Element* e) {
      e->addComponent<LongPressEventTrigger>()->onLongPress.addListener([&] { ++events; });
    });
    double start = p.now();
    for (auto [at, length] : c.holds) {
      p.advanceTo(start + at);
      p.press();
      p.advanceTo(start + at + length);
      p.release();
      // Gives the behaviour a step with the pad released before the next hold begins.
      p.engine->frame(0.01);
    }
    EXPECT_EQ(events, c.events) << c.holds.size() << " holds, first " << c.holds[0].second;
  }
}

TEST(LongPress, PointerLeavingEndsTheHold) {
  int events = 0;
  Pad p([&](Element* e) { e->addComponent<LongPressEventTrigger>()->onLongPress.addListener([&] { ++events; }); });
  p.engine->pointerMove({540, 960});
  // Goes through the pointer rather than pressElement, because leaving the pad is found from the
  // pointer's position. The finger leaves after 0.2 s, too early for an event, and the second that
  // follows would be long enough for one if the hold went on.
  p.engine->pointerDown({540, 960});
  p.engine->frame(0.2);
  p.engine->pointerMove({10, 10});  // off the pad, the finger still down
  p.advanceTo(p.now() + 1);
  EXPECT_EQ(events, 0);
}

TEST(AspectUtility, ViewportAndBarsForTheWindowsShape) {
  struct Case {
    int w, h;
    RectF viewport;
    bool bars;
  };
  // The share of the height given to bars in a tall window: 0.5625 / 1.3333 is 0.421875, so
  // 0.578125 is left over and half of it lies on each side.
  const float tallInset = 1 - (1080.0f / 1920.0f) / (4.0f / 3.0f);
  // At 1920x1080 the 4:3 picture takes 1.3333 / 1.7778 = 0.75 of the width, leaving 0.125 on each
  // side. 1334x1000 is 1.334, close enough to 4:3 to go without bars.
  for (const Case& c : {Case{1920, 1080, {0.125f, 0, 0.75f, 1}, true}, Case{1334, 1000, {0, 0, 1, 1}, false},
                        Case{1080, 1920, {0, tallInset / 2, 1, 1 - tallInset}, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EngineFixture f;
    f.engine->display().resize(c.w, c.h);
    Camera* cam = nullptr;
    f.engine->registerScreen("S", [&](Element& root) {
      Element* e = root.addChild("Camera");
      cam = e->addComponent<Camera>();
      auto* a = e->addComponent<AspectUtility>();
      a->_wantedAspectRatio = 4.0f / 3.0f;
      a->colorFons = Color::rgba(200, 0, 0);
    });
    f.driver->open("S");
    EXPECT_NEAR(cam->viewport.x, c.viewport.x, 1e-5);
    EXPECT_NEAR(cam->viewport.y, c.viewport.y, 1e-5);
    EXPECT_NEAR(cam->viewport.w, c.viewport.w, 1e-5);
    EXPECT_NEAR(cam->viewport.h, c.viewport.h, 1e-5);
    Element* bg = f.engine->find("BackgroundCam");
    ASSERT_EQ(bg != nullptr, c.bars);
    if (bg) {
      Camera* bc = bg->getComponent<Camera>();
      EXPECT_EQ(bc->background, Color::rgba(200, 0, 0));
      EXPECT_FALSE(bc->drawsObjects);
      EXPECT_LT(bc->depth, cam->depth);
      // A window made 4:3 again drops the bars; a second screen shares one camera.
      f.engine->display().resize(1600, 1200);
      f.driver->frames(2);
      EXPECT_EQ(f.engine->find("BackgroundCam"), nullptr);
      EXPECT_FLOAT_EQ(cam->viewport.w, 1);
      f.engine->display().resize(c.w, c.h);
      f.driver->open("S");
      f.driver->open("S");
      // The bar camera sits under the persistent root, which outlives a screen, so opening twice
      // would leave two children if each screen made its own.
      EXPECT_EQ(f.engine->persistentRoot()->childCount(), 1u);
    }
  }
}

TEST(AspectUtility, WithoutACameraItSaysSoAndChangesNothing) {
  // Declared before the engine, so it also hears what is logged while that is built. One problem
  // in all means the missing camera is reported once and nothing else complained.
  LogCapture log;
  EngineFixture f;
  Logs::isDebug() = false;  // an error a player's log keeps too
  f.engine->display().resize(1920, 1080);
  f.engine->registerScreen("S", [](Element& root) { root.addChild("NoCamera")->addComponent<AspectUtility>(); });
  f.driver->open("S");
  EXPECT_EQ(log.problems.size(), 1u);
  EXPECT_TRUE(log.contains("No camera available"));
  EXPECT_EQ(f.engine->find("BackgroundCam"), nullptr);
}

TEST(Gradient, ColoursAtBottomTopAndHalfway) {
  Gradient g;
  g.StartColor = {201, 11, 100, 255};
  g.EndColor = {0, 0, 1, 255};
  auto mesh = [] {
    return std::vector<MeshVertex>{{{0, 0}, {}}, {{40, 50}, {}}, {{80, 100}, {}}, {{10, 100}, {}}};
  };
  auto v = mesh();
  g.modifyMesh(v);
  EXPECT_EQ(v[0].color, (Color32{0, 0, 1, 255}));       // lowest y: the end colour
  EXPECT_EQ(v[2].color, (Color32{201, 11, 100, 255}));  // highest y: the start colour
  // Per channel: 201 / 2 gives 100, 11 / 2 gives 5 and (100 + 1) / 2 gives 50.
  EXPECT_EQ(v[1].color, (Color32{100, 5, 50, 255}));    // halfway: the average rounded down
  // Horizontal runs from the start colour on the left.
  g.GradientType = Gradient::Type::Horizontal;
  // modifyMesh writes into the vertices it is given, so each run starts from a fresh mesh.
  v = mesh();
  g.modifyMesh(v);
  EXPECT_EQ(v[0].color, (Color32{201, 11, 100, 255}));
  EXPECT_EQ(v[2].color, (Color32{0, 0, 1, 255}));
  // A positive offset shifts the colours towards the first end.
  g.GradientType = Gradient::Type::Vertical;
  g.Offset = 0.5f;
  v = mesh();
  g.modifyMesh(v);
  // The offset is taken off the position along the axis: halfway goes from 0.5 to 0, the end
  // colour, and the top from 1 to 0.5, the average.
  EXPECT_EQ(v[1].color, (Color32{0, 0, 1, 255}));
  EXPECT_EQ(v[2].color, (Color32{100, 5, 50, 255}));
  // An empty mesh has no lowest or highest vertex to measure and must come back empty.
  std::vector<MeshVertex> none;
  g.modifyMesh(none);
  EXPECT_TRUE(none.empty());
}

TEST(Appear, SitsAwayForTheDelayThenGlidesHomeAndAtOnceWhenShownAgain) {
  Appear* a = nullptr;
  Pad p([&](Element* e) {
    e->anchoredPosition = {10, 300};  // y down: 300 below the centre
    a = e->addComponent<Appear>();
    a->distance = {0, -200, 0};
    a->delay = 0.3f;
  });
  // distance counts y upwards and anchoredPosition counts it downwards, so -200 turns 300 into
  // 500.
  EXPECT_FLOAT_EQ(p.pad->anchoredPosition.y, 500);  // 200 lower
  p.advanceTo(0.28);
  EXPECT_FLOAT_EQ(p.pad->anchoredPosition.y, 500);
  float last = 500;
  p.advanceTo(0.6);
  EXPECT_LT(p.pad->anchoredPosition.y, last);
  // Sampled every 0.2 s, the pad may only move towards 300 and never past it; the small slack is
  // for float rounding.
  for (double t = 0.6; t < 4; t += 0.2) {
    p.advanceTo(t);
    EXPECT_LE(p.pad->anchoredPosition.y, last + 1e-3f);
    EXPECT_GE(p.pad->anchoredPosition.y, 300 - 1e-3f);
    last = p.pad->anchoredPosition.y;
  }
  EXPECT_NEAR(last, 300, 0.5);
  EXPECT_FLOAT_EQ(p.pad->anchoredPosition.x, 10);
  // Shown again: back to the far place, moving from the next step on.
  p.pad->setActive(false);
  p.pad->setActive(true);
  EXPECT_FLOAT_EQ(p.pad->anchoredPosition.y, 500);
  // This frame is shorter than the 0.3 s delay, so movement here shows that the delay is not
  // served a second time.
  p.engine->frame(0.05);
  EXPECT_LT(p.pad->anchoredPosition.y, 500);
}

// The times 0.4 and 0.6 lie on either side of the 0.5 s set. What goes is the component alone: the
// element and its Image must remain.
TEST(Destroy, RemovesOnlyItselfAfterItsTime) {
  Pad p([](Element* e) {
    e->addComponent<Image>();
    e->addComponent<Destroy>()->seconds = 0.5f;
  });
  p.advanceTo(0.4);
  EXPECT_NE(p.pad->getComponent<Destroy>(), nullptr);
  p.advanceTo(0.6);
  EXPECT_EQ(p.pad->getComponent<Destroy>(), nullptr);
  EXPECT_NE(p.pad->getComponent<Image>(), nullptr);
  EXPECT_NE(p.engine->find("Canvas/Pad"), nullptr);
}

TEST(MainScreenBehaviours, ModesSlideInHoldTellsDoubleTapOpensAbout) {
  EngineFixture f;
  registerScreens(*f.engine);
  // The preferences are written before the screen opens, so it is built with them. English is
  // needed for the toast text compared below.
  testing_support::withoutAdsAndDailyAward(*f.engine);
  f.engine->prefs().setString("IDIOMA", "en");
  f.engine->prefs().setInt("firts_time_coins_1", 1);
  f.driver->open("MainScene");
  Element* mode6 = f.engine->find("Canvas/ButtonMode6");
  // Read right after opening, while the button is still low. With y pointing down, rising makes
  // the later value smaller, so the difference is positive.
  float early = mode6->anchoredPosition.y;
  f.driver->seconds(1.5);
  EXPECT_NEAR(early - mode6->anchoredPosition.y, 200, 5);  // came up from below
  EXPECT_NE(f.engine->find("Canvas/Title/Text")->getComponent<Gradient>(), nullptr);

  // Holding a mode button tells what the mode is and does not start it.
  Element* mode3 = f.engine->find("Canvas/ButtonMode3");
  f.engine->pressElement(mode3);
  // Long enough to count as a long press; the release that follows must not act as a click.
  f.driver->seconds(0.7);
  f.engine->releaseElement(mode3);
  f.driver->frames(2);
  EXPECT_EQ(f.engine->currentScreen(), "MainScene");
  EXPECT_EQ(f.driver->text("CanvasToast/Toast/TextToast"), "Four questions, three answers each");

  f.driver->click("Canvas/Logo");
  // Short enough a gap for the two clicks to make a double click.
  f.driver->seconds(0.2);
  f.driver->click("Canvas/Logo");
  EXPECT_TRUE(f.engine->find("Canvas/Dialogs/DialogAbout/Body")->activeSelf());
  f.driver->key(Key::Escape);
  f.driver->seconds(3);
  f.driver->click("Canvas/ButtonMode3");  // a plain press still starts it
  EXPECT_EQ(f.engine->currentScreen(), "GameSceneDuelo");
}
