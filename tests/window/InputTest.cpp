/*
 * Drives a window with mouse, touch and key events and checks what the screen does and shows.
 * Several tests open one small screen through build, which fills a ButtonScreen with its parts;
 * others open the program's main screen. Events pushed straight into SDL's queue are handled in a
 * driver frame, so one is run before the result is checked. Positions are mostly in units of a
 * 1080 by 1920 reference picture, shown in a window of half that size unless a test resizes it.
 */
#include <gtest/gtest.h>

#include "platform/WallClock.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Label.h"
#include "screens/Screens.h"
#include "shell/Util.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using window_test::Rgb;
using window_test::WindowFixture;

namespace {
const Color kBack = Color::rgba(10, 20, 30);

struct ButtonScreen {
  Button* button = nullptr;
  Image* face = nullptr;
  InputField* field = nullptr;
  int clicks = 0;
};

// A button centred at (540, 500) and a text field at (540, 1200).
void build(WindowFixture& f, ButtonScreen& s) {
  // The callback keeps a reference to s and runs when the screen is opened, so s must outlive any
  // later building of the screen.
  f.engine->registerScreen("T", [&s](Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    c->addComponent<Image>(kBack)->raycastTarget = false;
    Element* b = c->addChild("Button");
    // Centre and size give a button from x 340 to 740 and y 400 to 600, so (560, 520) in the tests
    // is still on it and (100, 1800) is off it.
    b->anchor(0, 0, 540, 500, 400, 200);
    s.face = b->addComponent<Image>(colors::white);
    s.button = b->addComponent<Button>();
    // Each state has its own single channel at 200, so a tolerance of 4 cannot take one state for
    // another.
    s.button->colors.normal = Color::rgba(200, 0, 0);
    s.button->colors.highlighted = Color::rgba(0, 200, 0);
    s.button->colors.pressed = Color::rgba(0, 0, 200);
    s.button->addListener([&s] { ++s.clicks; });
    Element* fe = c->addChild("Field");
    fe->anchor(0, 0, 540, 1200, 800, 120);
    fe->addComponent<Image>(Color::rgba(40, 40, 40));
    s.field = fe->addComponent<InputField>();
    Element* t = fe->addChild("Text");
    t->stretch(20, 0, 20, 0);
    auto* l = t->addComponent<Label>("", 60, Color::rgba(255, 255, 255));
    l->align = TextAlign::Left;
    s.field->textComponent = l;
  });
  f.driver->open("T");
}
}  // namespace

TEST(Input, ButtonColoursFollowTheMouse) {
  WindowFixture f;
  ButtonScreen s;
  build(f, s);
  auto colour = [&] { return f.capture()->at(540, 500); };
  EXPECT_TRUE(colour().near({200, 0, 0}, 4)) << colour();
  f.mouseMove(540, 500);
  EXPECT_EQ(s.button->state(), Button::State::Highlighted);
  EXPECT_TRUE(colour().near({0, 200, 0}, 4)) << colour();
  f.mouseButton(540, 500, true);
  EXPECT_EQ(s.button->state(), Button::State::Pressed);
  EXPECT_TRUE(colour().near({0, 0, 200}, 4)) << colour();
  // A release 20 units away from the press is still on the button and counts as a click; the
  // pointer stays over it, hence Highlighted and not Normal.
  f.mouseButton(560, 520, false);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.button->state(), Button::State::Highlighted);

  // Pressed, then dragged off and released elsewhere: no click.
  f.mouseButton(540, 500, true);
  f.mouseMove(100, 1800);
  EXPECT_EQ(s.button->state(), Button::State::Normal);
  f.mouseButton(100, 1800, false);
  EXPECT_EQ(s.clicks, 1);

  // A disabled button neither clicks nor lights up.
  s.button->setInteractable(false);
  f.mouseButton(540, 500, true);
  f.mouseButton(540, 500, false);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.button->state(), Button::State::Disabled);
}

TEST(Input, TouchPressesLikeTheMouseAndLeavesNoHover) {
  WindowFixture f;
  ButtonScreen s;
  build(f, s);
  auto finger = [&](Uint32 type, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = 3;
    // SDL gives touch positions as fractions of the window, so (540, 500) becomes 0.5 and about
    // 0.26.
    ev.tfinger.x = x / 1080;
    ev.tfinger.y = y / 1920;
    SDL_PushEvent(&ev);
    f.driver->frames(1);
  };
  finger(SDL_FINGERDOWN, 540, 500);
  EXPECT_EQ(s.button->state(), Button::State::Pressed);
  finger(SDL_FINGERUP, 540, 500);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(s.button->state(), Button::State::Normal);
  // The mouse copy SDL makes of a touch does not press a second time.
  SDL_Event copy{};
  copy.type = SDL_MOUSEBUTTONDOWN;
  copy.button.which = SDL_TOUCH_MOUSEID;
  copy.button.button = SDL_BUTTON_LEFT;
  // Mouse positions are window pixels: (270, 250) in the half-size window is the button's centre,
  // so the press is not ignored for missing the button.
  copy.button.x = 270;
  copy.button.y = 250;
  SDL_PushEvent(&copy);
  // SDL_PushEvent copies the event into its queue, so the same variable can be turned into the
  // release at once.
  copy.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&copy);
  f.driver->frames(1);
  EXPECT_EQ(s.clicks, 1);
}

TEST(Input, TextFieldTakesTypedLettersAndShowsACaret) {
  WindowFixture f;
  ButtonScreen s;
  build(f, s);
  EXPECT_FALSE(SDL_IsTextInputActive());
  f.mouseButton(540, 1200, true);
  f.mouseButton(540, 1200, false);
  ASSERT_TRUE(s.field->isFocused());
  f.driver->frames(1);
  EXPECT_TRUE(SDL_IsTextInputActive());
  f.text("ő");
  f.text("Жx");
  f.key(SDLK_BACKSPACE);
  EXPECT_EQ(s.field->text(), "őЖ");

  // The caret blinks after the text; find a moment it is on.
  while (static_cast<long long>(f.engine->clock().unscaledTime() / sdl::Painter::kCaretBlink) % 2 != 0)
    f.driver->frames(1);
  auto on = f.capture();
  const Rgb white{255, 255, 255};
  // The text starts at x 160, the field's left edge at 140 plus the inset of 20. The field itself
  // is dark, so the white counted here is glyphs and caret.
  int textAndCaret = on->count({160, 1150, 400, 100}, white, 40);
  // The clock divided by the blink length and cut to a whole number is even while the caret shows
  // and odd while it is hidden: 2.7 blinks means shown, 3.1 hidden.
  while (static_cast<long long>(f.engine->clock().unscaledTime() / sdl::Painter::kCaretBlink) % 2 == 0)
    f.driver->frames(1);
  auto off = f.capture();
  int textOnly = off->count({160, 1150, 400, 100}, white, 40);
  EXPECT_GT(textOnly, 50);
  EXPECT_GT(textAndCaret, textOnly + 20);

  // A press elsewhere takes the focus, and text input, away.
  f.mouseButton(100, 1800, true);
  f.mouseButton(100, 1800, false);
  f.driver->frames(1);
  EXPECT_FALSE(s.field->isFocused());
  EXPECT_FALSE(SDL_IsTextInputActive());
  f.text("z");
  EXPECT_EQ(s.field->text(), "őЖ");
}

TEST(Input, MainScreenModesOpenAndEscapeGoesBack) {
  WindowFixture f;
  registerScreens(*f.engine);
  testing_support::withoutAdsAndDailyAward(*f.engine);
  f.driver->open("MainScene");
  f.driver->seconds(1.5);  // the mode buttons slide in
  // Every mode button opens its screen when clicked with the mouse.
  const char* expected[] = {"GameSceneSabio", "SelectTemaScene", "GameSceneDuelo",
                            "GameSceneLlamada", "GameSceneCalculadora", "GameSceneReto"};
  for (int mode = 1; mode <= 6; ++mode) {
    Element* b = f.engine->find("Canvas/ButtonMode" + std::to_string(mode));
    ASSERT_NE(b, nullptr);
    Vec2 c = b->worldRect().center();
    f.mouseMove(c.x, c.y);
    f.mouseButton(c.x, c.y, true);
    f.mouseButton(c.x, c.y, false);
    f.driver->frames(1);
    EXPECT_EQ(f.engine->currentScreen(), expected[mode - 1]) << mode;
    f.key(SDLK_ESCAPE);
    f.driver->frames(1);
    EXPECT_EQ(f.engine->currentScreen(), "MainScene") << mode;
    // Back on the main screen the buttons slide in again; the next round reads a button's position
    // and clicks there, so they must be at rest first.
    f.driver->seconds(1.5);
  }
  // Number keys choose a mode too.
  f.key(SDLK_3);
  f.driver->frames(1);
  EXPECT_EQ(f.engine->currentScreen(), "GameSceneDuelo");
  // Escape on the main screen quits the program.
  f.key(SDLK_ESCAPE);
  f.driver->frames(1);
  // The first escape went from the duel back to the main screen; this second one is pressed there
  // and sets a request to quit that the test can read.
  f.key(SDLK_ESCAPE);
  EXPECT_TRUE(f.engine->quitRequested());
}

TEST(Input, ScreenWakeSwitchesTheScreenSaver) {
  WindowFixture f;
  Util::screenOn();
  EXPECT_EQ(f.sdl->sleepTimeout(), -1);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  Util::screenOff();
  EXPECT_EQ(f.sdl->sleepTimeout(), 1);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST(Input, ToastIsDrawnOverTheScreenAndGoes) {
  WindowFixture f;
  registerScreens(*f.engine);
  // Today's daily award already given, so its toast does not take the place.
  f.engine->prefs().setString("dailyCoins", std::to_string(platform::WallClock::todayTicks()));
  f.driver->open("MainScene");
  Component* owner = f.engine->find("Canvas")->components().front().get();
  Util::showToast(owner, "+ 20", 1.5);
  f.driver->frames(1);
  Element* toast = f.engine->find("CanvasToast/Toast");
  ASSERT_NE(toast, nullptr);
  // The rectangle is copied now because the last check needs it after the toast is gone, when the
  // pointer must not be used.
  RectF r = toast->worldRect();
  auto pic = f.capture();
  Rgb panel = pic->at(r.x + 30, r.y + r.h / 2);
  EXPECT_TRUE(panel.near({16, 18, 36}, 16)) << panel;  // the toast's own dark panel
  EXPECT_GT(pic->count(r, {255, 255, 255}, 30), 100);  // its text
  f.driver->seconds(1.6);
  EXPECT_EQ(f.engine->find("CanvasToast/Toast"), nullptr);
  EXPECT_FALSE(f.capture()->at(r.x + 30, r.y + r.h / 2).near(panel, 4));
}

TEST(Input, PointerLandsRightInAResizedWindow) {
  WindowFixture f;
  ButtonScreen s;
  build(f, s);
  // Wider than the picture: bars left and right, the picture centred.
  SDL_SetWindowSize(f.sdl->window(), 800, 960);
  f.driver->frames(1);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(f.sdl->renderer(), &w, &h);
  ASSERT_EQ(w, 800) << "the window did not resize";
  // The 1080 by 1920 picture fits 800 by 960 at a scale of 0.5, limited by the height, so it is
  // 540 wide and (800 - 540) / 2 = 130 is left on each side.
  EXPECT_FLOAT_EQ(f.sdl->view().offsetX, 130);
  Vec2 ref = f.sdl->windowToReference(130 + 270, 250);
  EXPECT_NEAR(ref.x, 540, 0.5);
  EXPECT_NEAR(ref.y, 500, 0.5);
  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.x = 130 + 270;
  ev.button.y = 250;
  SDL_PushEvent(&ev);
  ev.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&ev);
  f.driver->frames(1);
  EXPECT_EQ(s.clicks, 1);
  // The same point of the window, now over the left bar, hits nothing.
  ev.button.x = 100;
  ev.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&ev);
  ev.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&ev);
  f.driver->frames(1);
  EXPECT_EQ(s.clicks, 1);
  auto pic = f.capture();
  EXPECT_EQ(pic->width(), 800);
  // Here the position is in window pixels, not reference units, so x 60 lies inside the bar that
  // is 130 wide.
  EXPECT_TRUE(pic->pixel(60, 480).near(Rgb::of(Camera().background), 2)) << pic->pixel(60, 480);
}
