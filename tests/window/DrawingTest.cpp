/*
 * Draws small scenes in a real window and compares pixels of the captured picture with expected
 * colours. plainCanvas gives each scene one flat background and box adds panels at known places,
 * so the colour at a point can be worked out by hand. Captures are read in two ways: at() takes
 * reference coordinates of the 1080 x 1920 layout, pixel() takes pixels of the window. Two tests
 * need no window and check only the arithmetic of View::fit, and another counts redraws instead of
 * looking at colours.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using window_test::Rgb;
using window_test::WindowFixture;

namespace {
const Color kBack = Color::rgba(10, 20, 30);
const Color kRed = Color::rgba(220, 40, 40);
const Color kBlue = Color::rgba(40, 60, 230);

// A screen whose background is one plain colour; the test adds the rest.
Element* plainCanvas(Element& root) {
  Element* c = root.addChild("Canvas");
  c->stretch();
  c->addComponent<Image>(kBack)->raycastTarget = false;
  return c;
}

// A panel centred at (x, y) from the top-left corner, in reference pixels.
Image* box(Element* parent, const std::string& name, float x, float y, float w, float h, Color color) {
  Element* e = parent->addChild(name);
  e->anchor(0, 0, x, y, w, h);
  return e->addComponent<Image>(color);
}
}  // namespace

TEST(Drawing, PanelsGradientsAlphaAndOrder) {
  WindowFixture f;
  f.engine->registerScreen("T", [](Element& root) {
    Element* c = plainCanvas(root);
    box(c, "Plain", 200, 200, 200, 200, kRed);
    Image* round = box(c, "Round", 600, 200, 300, 300, kRed);
    // The panel spans 450 to 750 across and 50 to 350 down. The probe at (455, 55) is about 134
    // from the corner circle's centre at (550, 150), more than the radius of 100, so it shows the
    // background. (455, 200) lies on the straight part of the left side.
    round->cornerRadius = 100;
    Image* grad = box(c, "Gradient", 200, 700, 200, 400, colors::white);
    // The first two colours belong to the top corners and the last two to the bottom ones. Halfway
    // down they average to (130, 50, 135).
    grad->vertexColors = std::array<Color, 4>{kRed, kRed, kBlue, kBlue};
    // Half of white over the background (10, 20, 30) gives 132.5, 137.5 and 142.5, hence the
    // expected (133, 138, 143).
    box(c, "Faded", 600, 700, 200, 200, colors::white)->element()->addComponent<CanvasGroup>()->alpha = 0.5f;
    // Later siblings draw over earlier ones.
    box(c, "Under", 300, 1200, 200, 200, kRed);
    // The two panels share x 300 to 400: the probe at 350 must be blue, the one at 220 touches
    // only the lower panel.
    box(c, "Over", 400, 1200, 200, 200, kBlue);
    box(c, "Hidden", 800, 1200, 200, 200, kBlue)->element()->setActive(false);
    Image* ring = box(c, "Outlined", 800, 1600, 200, 200, colors::clear);
    // The outline lies inside the rect: its top band runs from y 1500 to 1520, so 1508 is on it.
    ring->outlineWidth = 20;
    ring->outlineColor = kBlue;
    Image* roundRing = box(c, "RoundOutlined", 300, 1600, 300, 200, colors::clear);
    // At (155, 1505) the distance to the corner circle's centre at (210, 1560) is about 78, beyond
    // the radius of 60, so neither outline nor fill may appear there.
    roundRing->cornerRadius = 60;
    roundRing->outlineWidth = 20;
    roundRing->outlineColor = kBlue;
  });
  f.driver->open("T");
  auto pic = f.capture();
  ASSERT_TRUE(pic->ok());
  struct Case {
    const char* what;
    float x, y;
    Rgb want;
  } cases[] = {
      {"plain panel", 200, 200, Rgb::of(kRed)},
      {"outside every panel", 1000, 60, Rgb::of(kBack)},
      {"rounded centre", 600, 200, Rgb::of(kRed)},
      {"rounded corner is cut", 455, 55, Rgb::of(kBack)},
      {"rounded edge middle is straight", 455, 200, Rgb::of(kRed)},
      {"gradient top", 200, 505, Rgb::of(kRed)},
      {"gradient bottom", 200, 895, Rgb::of(kBlue)},
      {"gradient middle mixes", 200, 700, Rgb{130, 50, 135}},
      {"half transparent white", 600, 700, Rgb{133, 138, 143}},
      {"only the lower panel", 220, 1200, Rgb::of(kRed)},
      {"the upper panel wins the overlap", 350, 1200, Rgb::of(kBlue)},
      {"inactive panel is not drawn", 850, 1200, Rgb::of(kBack)},
      {"outline", 800, 1508, Rgb::of(kBlue)},
      {"inside the outline shows through", 800, 1600, Rgb::of(kBack)},
      {"rounded outline, top edge", 300, 1508, Rgb::of(kBlue)},
      {"rounded outline, left edge", 158, 1600, Rgb::of(kBlue)},
      {"rounded outline stays hollow", 300, 1600, Rgb::of(kBack)},
      {"rounded outline, beside the edge", 300, 1540, Rgb::of(kBack)},
      {"rounded outline, outside the corner", 155, 1505, Rgb::of(kBack)},
  };
  for (const Case& c : cases) EXPECT_TRUE(pic->at(c.x, c.y).near(c.want, 10)) << c.what << ": " << pic->at(c.x, c.y);
}

TEST(Drawing, FillAmountsCutPanelsAndPictures) {
  struct Case {
    const char* what;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float radius;
    std::vector<std::pair<Vec2, bool>> probes;  // offsets from the centre, filled or not
  };
  // Offsets grow to the right and downwards, so (0, q) is below the centre and (q, -q) is in the
  // top right quarter.
  const float q = 120;  // a quarter of the 480-pixel box, off centre
  // A quarter from the right fills offsets 120 to 240, so 200 is filled and 60 is not. Clockwise
  // from the top, a quarter covers only the top right, and three quarters leave out only the top
  // left. On the disc, (225, -225) is in the filled half but about 318 from the centre, so the
  // radius of 240 cuts it off.
  std::vector<Case> cases = {
      {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.5f, 0, {{{-q, 0}, true}, {{q, 0}, false}}},
      {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.25f, 0,
       {{{-q, 0}, false}, {{200, 0}, true}, {{60, 0}, false}}},
      {"vertical from the bottom", Image::FillMethod::Vertical, 0, true, 0.5f, 0, {{{0, q}, true}, {{0, -q}, false}}},
      {"rounded bar, half", Image::FillMethod::Horizontal, 0, true, 0.5f, 80, {{{-q, 0}, true}, {{q, 0}, false}}},
      {"radial quarter, clockwise from the top", Image::FillMethod::Radial360, 0, true, 0.25f, 0,
       {{{q, -q}, true}, {{-q, -q}, false}, {{q, q}, false}}},
      {"radial quarter, counter-clockwise", Image::FillMethod::Radial360, 0, false, 0.25f, 0,
       {{{-q, -q}, true}, {{q, -q}, false}}},
      {"radial three quarters", Image::FillMethod::Radial360, 0, true, 0.75f, 0,
       {{{q, -q}, true}, {{q, q}, true}, {{-q, q}, true}, {{-q, -q}, false}}},
      {"radial half on a disc", Image::FillMethod::Radial360, 0, true, 0.5f, 240,
       {{{q, 0}, true}, {{-q, 0}, false}, {{225, -225}, false}}},
      {"nothing filled", Image::FillMethod::Horizontal, 0, true, 0, 0, {{{-200, 0}, false}, {{0, 0}, false}}},
  };
  for (const Case& c : cases) {
    // Each case gets a window and engine of its own, so nothing is left over from the one before.
    WindowFixture f;
    f.engine->registerScreen("T", [&](Element& root) {
      Image* img = box(plainCanvas(root), "Fill", 540, 960, 480, 480, kRed);
      img->type = Image::Type::Filled;
      img->fillMethod = c.method;
      img->fillOrigin = c.origin;
      img->fillClockwise = c.clockwise;
      img->fillAmount = c.amount;
      img->cornerRadius = c.radius;
    });
    f.driver->open("T");
    auto pic = f.capture();
    for (auto& [offset, filled] : c.probes) {
      Rgb got = pic->at(540 + offset.x, 960 + offset.y);
      EXPECT_TRUE(got.near(Rgb::of(filled ? kRed : kBack), 10))
          << c.what << " at (" << offset.x << "," << offset.y << "): " << got;
    }
  }
}

TEST(Drawing, PicturesAreTintedAndKeepTheirAspect) {
  WindowFixture f;
  f.engine->registerScreen("T", [](Element& root) {
    Element* c = plainCanvas(root);
    // The coin is drawn in greys; its colour tints it.
    Image* coin = box(c, "Coin", 540, 500, 600, 300, Color::rgba(255, 200, 60));
    coin->sprite = "coin.svg";
    // The square picture shrinks to 300 x 300 inside the 600 x 300 rect, covering x 390 to 690.
    // The probe at 300 is within the rect but beside the coin.
    coin->preserveAspect = true;
    box(c, "Missing", 540, 1300, 300, 300, kRed)->sprite = "no-such-picture.png";
  });
  // Capturing starts before the screen opens, so the message about the missing picture is not
  // lost.
  testing_support::LogCapture log;
  f.driver->open("T");
  auto pic = f.capture();
  Rgb centre = pic->at(540, 500);
  EXPECT_GT(centre.r, 200) << centre;
  EXPECT_LT(centre.b, 120) << centre;  // tinted gold, not white
  // Kept square: nothing drawn beside the coin in the wide rect.
  EXPECT_TRUE(pic->at(300, 500).near(Rgb::of(kBack))) << pic->at(300, 500);
  // A missing picture draws nothing and is reported once.
  EXPECT_TRUE(pic->at(540, 1300).near(Rgb::of(kBack))) << pic->at(540, 1300);
  EXPECT_TRUE(log.contains("no-such-picture.png"));
}

TEST(Drawing, CameraViewportLetterboxes) {
  WindowFixture f;
  f.engine->registerScreen("T", [](Element& root) {
    Element* c = plainCanvas(root);
    auto* cam = c->addComponent<Camera>();
    // The right half of a 540 x 960 window is 270 wide, so the layout is scaled by 0.25 to 270 x
    // 480 and centred at y 240 to 720. That puts (405, 480) in the picture and (405, 50) in the
    // bar above it.
    cam->viewport = {0.5f, 0, 0.5f, 1};
    cam->background = Color::rgba(0, 0, 0);
  });
  f.driver->open("T");
  auto pic = f.capture();
  // The picture fills only the right half of the window; bars elsewhere.
  EXPECT_TRUE(pic->pixel(100, 480).near({0, 0, 0}, 2)) << pic->pixel(100, 480);
  EXPECT_TRUE(pic->pixel(405, 480).near(Rgb::of(kBack), 2)) << pic->pixel(405, 480);
  EXPECT_TRUE(pic->pixel(405, 50).near({0, 0, 0}, 2)) << pic->pixel(405, 50);
}

TEST(Drawing, ViewMapsTheWindowKeepingTheAspect) {
  struct Case {
    int w, h;
    // The scale is the smaller of the two ratios, and the space left over is split evenly. For
    // 1920 x 1080 it is 1080 / 1920 = 0.5625, the picture is 607.5 wide, and half of the remaining
    // 1312.5 is 656.25, cut to the whole pixel 656.
    float scale, offsetX, offsetY;
  } cases[] = {{540, 960, 0.5f, 0, 0}, {600, 960, 0.5f, 30, 0}, {540, 1000, 0.5f, 0, 20}, {1080, 1920, 1, 0, 0},
               {1920, 1080, 0.5625f, 656, 0}};
  for (const Case& c : cases) {
    auto v = sdl::View::fit(c.w, c.h, {1080, 1920});
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
    // Mapping to the window and back must return the same point, or pointer positions would drift
    // from what is drawn.
    Vec2 back = v.toReference(v.toOutput({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
  }
}

// A notch or home indicator takes an edge: the picture fits in what is left,
// and an edge that takes more than the whole output leaves a sliver.
TEST(Drawing, ViewKeepsClearOfTheSafeArea) {
  struct Case {
    int w, h;
    sdl::Insets in;
    // Insets are given as left, top, right, bottom. In the fourth row 300 off the right and 60 off
    // the bottom leave 1620 x 1020, so the scale is 1020 / 1920 = 0.53125 and the offset (1620 -
    // 573.75) / 2, cut to 523. In the last row the left inset of 900 exceeds the width of 540, so
    // the picture starts at the last column, 539, with a scale of 0.001.
    float scale, offsetX, offsetY;
  } cases[] = {{540, 1040, {0, 40, 0, 40}, 0.5f, 0, 40},        {540, 960, {0, 0, 0, 96}, 0.45f, 27, 0},
               {1920, 1080, {100, 0, 0, 0}, 0.5625f, 706, 0},   {1920, 1080, {0, 0, 300, 60}, 0.53125f, 523, 0},
               {540, 960, {900, 0, 0, 0}, 0.001f, 539, 479}};
  for (const Case& c : cases) {
    auto v = sdl::View::fit(c.w, c.h, {1080, 1920}, {0, 0, 1, 1}, c.in);
    EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY) << c.w << "x" << c.h;
    EXPECT_GE(v.content.x, std::min(c.in.left, c.w - 1));
    EXPECT_GE(v.content.y, c.in.top);
    // When the left inset takes the whole width there is no room to stay inside, so the right and
    // bottom limits are checked only for the other rows.
    if (c.in.left < c.w) {
      EXPECT_LE(v.content.x + v.content.w, c.w - c.in.right) << c.w << "x" << c.h;
      EXPECT_LE(v.content.y + v.content.h, c.h - c.in.bottom) << c.w << "x" << c.h;
    }
  }
}

TEST(Drawing, NothingIsRedrawnWhileThePictureStaysTheSame) {
  WindowFixture f;
  Image* moving = nullptr;
  f.engine->registerScreen("T", [&](Element& root) { moving = box(plainCanvas(root), "Box", 300, 300, 100, 100, kRed); });
  f.driver->open("T");
  // The count after opening is the baseline, as drawing the screen for the first time has already
  // raised it.
  int drawn = f.sdl->framesDrawn();
  f.driver->frames(30);
  EXPECT_EQ(f.sdl->framesDrawn(), drawn);
  moving->color = kBlue;
  f.driver->frames(1);
  EXPECT_EQ(f.sdl->framesDrawn(), drawn + 1);
  moving->element()->anchoredPosition.x += 10;
  f.driver->frames(3);
  // Three frames pass after the move but only the first redraws: one for the colour and one for
  // the position make two.
  EXPECT_EQ(f.sdl->framesDrawn(), drawn + 2);
}

TEST(Drawing, PngPicturesAreDrawn) {
  WindowFixture f;
  // A 2 x 1 picture: red on the left, blue on the right.
  std::filesystem::path file = f.temp->path() / "two.png";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  // The format puts alpha in the top byte, then red, green and blue: DC 28 28 is 220, 40, 40, the
  // same as kRed, and 28 3C E6 is 40, 60, 230, the same as kBlue.
  static_cast<uint32_t*>(s->pixels)[0] = 0xFFDC2828;
  static_cast<uint32_t*>(s->pixels)[1] = 0xFF283CE6;
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
  f.engine->registerScreen("T", [&](Element& root) { box(plainCanvas(root), "Pic", 540, 960, 400, 200, colors::white)->sprite = file.string(); });
  f.driver->open("T");
  auto pic = f.capture();
  // Stretched to x 340 to 740, the two source pixels have their centres at 440 and 640. The probes
  // lie outside that span, where smoothing between the two colours does not reach.
  EXPECT_TRUE(pic->at(400, 960).near(Rgb::of(kRed), 10)) << pic->at(400, 960);
  EXPECT_TRUE(pic->at(680, 960).near(Rgb::of(kBlue), 10)) << pic->at(680, 960);
}
