/*
 * Opens the main screen, resizes the window to landscape and back, and checks that the picture
 * keeps its portrait shape between two bars that then go away. Frames are run after each resize so
 * that the layout can follow before anything is read. The camera found in landscape is read again
 * in portrait, so the Canvas must survive the change back.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "screens/Screens.h"
#include "tests/window/WindowEnv.h"
#include "ui/AspectUtility.h"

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
  // The wanted shape is 0.5625 and the window's 1.7778, so the camera takes 0.3164 of the width
  // and starts at 0.3418, half of what is left.
  EXPECT_NEAR(cam->viewport.w, wanted / current, 1e-4);
  EXPECT_NEAR(cam->viewport.x, (1 - wanted / current) / 2, 1e-4);
  ASSERT_NE(f.engine->find("BackgroundCam"), nullptr);
  auto pic = f.capture();
  Rgb bar = Rgb::of(AspectUtility::color);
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
