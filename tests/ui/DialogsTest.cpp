/*
 * Checks how a dialog frame opens by name, takes its colours and scales its background.
 * DialogScreen builds one screen with a single 800 x 600 dialog, and the tests drive it through
 * ui::openDialog, the Escape key, display resizes and device turns. Opening the screen in the
 * constructor runs the builder, which fills the fixture's raw pointers, so they can be read as
 * soon as a DialogScreen exists. The scale tests resize before they open the dialog, then turn the
 * device and look at the background again a frame later.
 */
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/Kit.h"
#include "tests/support/TestEnv.h"
#include "ui/DialogDefault.h"
#include "ui/DialogDefaultColors.h"
#include "ui/DialogFrame.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {
struct DialogScreen : EngineFixture {
  ui::DialogParts d;
  DialogDefaultColors* scheme = nullptr;
  Label* title = nullptr;
  Button* ok = nullptr;
  // A layout of another shape than the game's portrait one (1080 x 1920).
  explicit DialogScreen(Vec2 reference = {1080, 1920}) {
    // The reference size goes in with the options an engine is built from, so another size needs a
    // new engine. The driver was made from the old engine, so it is dropped first and made again
    // last.
    if (reference.x != engine->referenceSize().x || reference.y != engine->referenceSize().y) {
      driver.reset();
      engine.reset();
      Engine::Options o;
      o.packageDir = testing_support::packageDir();
      o.dataDir = temp->path();
      o.referenceSize = reference;
      engine = std::make_unique<Engine>(o);
      driver = std::make_unique<Driver>(*engine);
    }
    engine->registerScreen("S", [this](Element& root) {
      Element* canvas = kit::canvas(root);
      Element* holder = ui::dialogHolder(canvas);
      scheme = holder->getComponent<DialogDefaultColors>();
      // The five colours all differ, so a part painted from the wrong entry of the scheme fails
      // its check.
      scheme->colorTexts = Color::rgba(1, 2, 3);
      scheme->colorButtons = Color::rgba(40, 50, 60);
      scheme->colorButtonsText = Color::rgba(7, 8, 9);
      scheme->colorBackground = Color::rgba(200, 201, 202);
      scheme->colorBackgroundTransparent = Color::rgba(0, 0, 0, 100);
      d = ui::dialogFrame(holder, "DialogTest", 800, 600);
      title = kit::label(d.background, "TextTitle", "Title", 50);
      ok = ui::dialogButton(d.background, "ButtonOK", "OK", nullptr);
    });
    driver->open("S");
  }
};
}  // namespace

TEST(DialogFrame, OpensByNameAndTakesTheSchemeWhenFirstShown) {
  DialogScreen s;
  EXPECT_FALSE(s.d.body->activeSelf());
  EXPECT_FALSE(ui::openDialog("DialogMissing"));
  ASSERT_TRUE(ui::openDialog("DialogTest"));
  EXPECT_TRUE(s.d.body->activeInHierarchy());
  EXPECT_EQ(s.title->color, Color::rgba(1, 2, 3));
  EXPECT_EQ(s.ok->colors.normal, Color::rgba(40, 50, 60));
  EXPECT_EQ(Driver::labelOf(*s.ok->element())->color, Color::rgba(7, 8, 9));
  EXPECT_EQ(s.d.background->getComponent<Image>()->color, Color::rgba(200, 201, 202));
  EXPECT_EQ(s.d.body->getComponent<Image>()->color, Color::rgba(0, 0, 0, 100));
  // Applied once: a later change of the scheme does not reach this dialog.
  s.scheme->colorTexts = Color::rgba(9, 9, 9);
  // Escape closes the dialog, so the next openDialog shows it a second time; the title must still
  // have the colour of the first showing.
  s.driver->key(Key::Escape);
  EXPECT_FALSE(s.d.body->activeSelf());
  ui::openDialog("DialogTest");
  EXPECT_EQ(s.title->color, Color::rgba(1, 2, 3));
}

// The game's portrait picture is letter-boxed in a landscape window: its
// dialogs keep their whole size however the window or device is turned.
TEST(DialogFrame, APortraitLayoutKeepsItsDialogsWholeInALandscapeWindow) {
  for (bool autoScale : {false, true})
    for (DeviceOrientation turnedTo : {DeviceOrientation::LandscapeLeft, DeviceOrientation::Portrait}) {
      DialogScreen s;
      s.d.body->getComponent<DialogDefault>()->isAutoScale = autoScale;
      s.engine->display().resize(1920, 1080);
      ui::openDialog("DialogTest");
      s.driver->frames(1);
      EXPECT_FLOAT_EQ(s.d.background->localScale.x, 1.0f);
      s.engine->display().device = turnedTo;
      s.driver->frames(1);
      EXPECT_FLOAT_EQ(s.d.background->localScale.x, 1.0f) << "auto " << autoScale;
    }
}

// A layout that is wider than tall turns with the screen and halves its dialogs.
TEST(DialogFrame, BackgroundIsHalfSizeInLandscapeAndFollowsTheDeviceWithAutoScale) {
  struct Case {
    int w, h;
    bool autoScale;
    DeviceOrientation turnedTo;
    float atOpen, afterTurn;
  };
  // Without auto scale, in the first two rows, the turn changes nothing. In the third a 540 x 960
  // window opens at 1 and drops to 0.5 once the device reports LandscapeRight, though the window
  // keeps its size. FaceUp is neither portrait nor landscape, so the last row stays at 1.
  for (Case c : {Case{960, 540, false, DeviceOrientation::Portrait, 0.5f, 0.5f},
                 Case{540, 960, false, DeviceOrientation::LandscapeLeft, 1.0f, 1.0f},
                 Case{540, 960, true, DeviceOrientation::LandscapeRight, 1.0f, 0.5f},
                 Case{960, 540, true, DeviceOrientation::PortraitUpsideDown, 0.5f, 1.0f},
                 Case{540, 960, true, DeviceOrientation::FaceUp, 1.0f, 1.0f}}) {
    DialogScreen s({1920, 1080});
    s.d.body->getComponent<DialogDefault>()->isAutoScale = c.autoScale;
    s.engine->display().resize(c.w, c.h);
    ui::openDialog("DialogTest");
    s.driver->frames(1);
    EXPECT_FLOAT_EQ(s.d.background->localScale.x, c.atOpen) << c.w << "x" << c.h;
    s.engine->display().device = c.turnedTo;  // the screen has not turned yet
    s.driver->frames(1);
    EXPECT_FLOAT_EQ(s.d.background->localScale.x, c.afterTurn) << c.w << "x" << c.h << " auto " << c.autoScale;
  }
}
