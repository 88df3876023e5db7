#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "screens/Screens.h"
#include "tests/window/WindowEnv.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "ui/AspectUtility.h"
#include "ui/Gradient.h"

using namespace platform;
using window_test::Rgb;
using window_test::WindowFixture;

// A landscape window shows the whole portrait picture between two bars.
TEST(Letterbox, ALandscapeWindowKeepsThePortraitPictureBetweenBars) {
  WindowFixture f;
  registerScreens(*f.engine);
  f.driver->open("MainScene");
  f.driver->seconds(1);
  SDL_SetWindowSize(f.sdl->window(), 960, 540);
  f.driver->frames(3);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(f.sdl->renderer(), &w, &h);
  ASSERT_EQ(w, 960) << "the window did not resize";
  EXPECT_TRUE(f.engine->display().isLandscape());
  Camera* cam = f.engine->find("Canvas")->getComponent<Camera>();
  float wanted = 1080.0f / 1920.0f, current = 960.0f / 540.0f;
  EXPECT_NEAR(cam->viewport.w, wanted / current, 1e-4);
  EXPECT_NEAR(cam->viewport.x, (1 - wanted / current) / 2, 1e-4);
  ASSERT_NE(f.engine->find("BackgroundCam"), nullptr);
  auto pic = f.capture();
  Rgb bar = Rgb::of(AspectUtility::color());
  EXPECT_TRUE(pic->pixel(40, 270).near(bar, 2)) << pic->pixel(40, 270);
  EXPECT_TRUE(pic->pixel(920, 270).near(bar, 2)) << pic->pixel(920, 270);
  // The picture is 540 high again, so 303.75 wide, in the middle.
  EXPECT_NEAR(f.sdl->view().content.w, 304, 1);
  EXPECT_FALSE(pic->pixel(480, 20).near(bar, 2));
  // Back to portrait: no bars.
  SDL_SetWindowSize(f.sdl->window(), 540, 960);
  f.driver->frames(3);
  EXPECT_EQ(f.engine->find("BackgroundCam"), nullptr);
  EXPECT_FLOAT_EQ(cam->viewport.w, 1);
}

// A gradient replaces the colours of a panel and of a text: the start colour
// at the top, the end colour at the bottom.
TEST(GradientDrawing, PanelAndTextRunFromStartAtTheTopToEndAtTheBottom) {
  WindowFixture f;
  f.engine->registerScreen("S", [](Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    c->addComponent<Image>(colors::black);
    Element* panel = c->addChild("Panel");
    panel->anchor(0, 0, 300, 500, 400, 600);
    panel->addComponent<Image>(Color::rgba(0, 255, 0));  // replaced, never seen
    auto* g = panel->addComponent<Gradient>();
    g->StartColor = {250, 0, 0, 255};
    g->EndColor = {0, 0, 250, 255};
    Element* text = c->addChild("Text");
    text->anchor(0, 0, 800, 500, 500, 600);
    auto* l = text->addComponent<Label>("\xE2\x96\x88", 560);  // a full block glyph
    l->color = Color::rgba(0, 255, 0);
    auto* tg = text->addComponent<Gradient>();
    tg->StartColor = {250, 0, 0, 255};
    tg->EndColor = {0, 0, 250, 255};
  });
  f.driver->open("S");
  auto pic = f.capture();
  Rgb top = pic->at(300, 220), bottom = pic->at(300, 780), middle = pic->at(300, 500);
  EXPECT_TRUE(top.near({245, 0, 5}, 12)) << top;
  EXPECT_TRUE(bottom.near({5, 0, 245}, 12)) << bottom;
  EXPECT_TRUE(middle.near({125, 0, 125}, 12)) << middle;
  // The text: reddish above, bluish below, no trace of its own green.
  int redTop = 0, blueBottom = 0, green = 0;
  for (float y = 260; y < 740; y += 8)
    for (float x = 600; x < 1000; x += 8) {
      Rgb p = pic->at(x, y);
      if (p.g > 120) ++green;
      if (y < 400 && p.r > 150 && p.b < 110) ++redTop;
      if (y > 600 && p.b > 150 && p.r < 110) ++blueBottom;
    }
  EXPECT_EQ(green, 0);
  EXPECT_GT(redTop, 20);
  EXPECT_GT(blueBottom, 20);
}
