#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "platform/Image.h"
#include "platform/Label.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using window_test::WindowFixture;
using Paint = platform::sdl::Painter::Paint;
using window_test::windowPixels;

// Painting only what changed needs a GL window on a display: these tests run
// again in a child process under Xvfb, with a real X11 window.
namespace {
constexpr const char* kInner = "VORLA_TEST_UNDER_XVFB";
bool inner() { return std::getenv(kInner) != nullptr; }

using Pixels = std::vector<uint32_t>;

Pixels pixelsOf(SDL_Surface* s) {
  Pixels out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.push_back(static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF);
  return out;
}

int differing(const Pixels& a, const Pixels& b) {
  if (a.empty() || a.size() != b.size()) return -1;
  int n = 0;
  for (size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
  return n;
}

struct Scene {
  Element* backdrop = nullptr;
  Element* coin = nullptr;
  Element* card = nullptr;
  Label* label = nullptr;
  Image* bar = nullptr;
  Element* extra = nullptr;

  void build(Element& root) {
    Element* c = root.addChild("Canvas");
    c->stretch();
    backdrop = c->addChild("Backdrop");
    backdrop->stretch();
    backdrop->addComponent<Image>(Color::rgba(20, 30, 60));
    card = c->addChild("Card");
    card->place(0, -200, 700, 400);
    card->addComponent<Image>(Color::rgba(240, 240, 250, 200))->cornerRadius = 30;
    Element* text = card->addChild("Text");
    text->place(0, 0, 600, 200);
    label = text->addComponent<Label>("Question one", 50);
    Element* b = c->addChild("Bar");
    b->place(0, 400, 800, 40);
    bar = b->addComponent<Image>(Color::rgba(250, 200, 60));
    bar->cornerRadius = 20;  // a partly filled rounded bar is cut by a clip
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A large panel drawn between the card and the coin.
    c->addChild("Panel")->place(0, 750, 1000, 500)->addComponent<Image>(Color::rgba(90, 60, 160, 220))->cornerRadius = 24;
    // An opaque square panel hides what is under it: a part inside it starts there.
    c->addChild("Opaque")->place(150, -120, 400, 300)->addComponent<Image>(Color::rgba(30, 120, 90));
    coin = c->addChild("Coin");
    coin->place(-300, 600, 120, 120);
    coin->addComponent<Image>(Color::rgba(255, 255, 255), "coin.svg");
  }
};

using Change = std::function<void(Scene&)>;
struct Step {
  const char* name;
  Change change;
  double mostRedrawn;  // the share of the window drawn again, at most
};
const std::vector<Step>& steps() {
  static const std::vector<Step> list = {
      {"nothing", [](Scene&) {}, 0},
      {"coin moves over the card", [](Scene& s) { s.coin->anchoredPosition = {50, -250}; }, 0.1},
      {"coin moves on", [](Scene& s) { s.coin->anchoredPosition = {200, -100}; }, 0.1},
      {"bar shrinks", [](Scene& s) { s.bar->fillAmount = 0.4f; }, 0.1},
      {"bar shrinks more", [](Scene& s) { s.bar->fillAmount = 0.37f; }, 0.1},
      // Moves of less than a pixel, then over a pixel's edge: the loop may
      // skip recording a picture whose cut stayed, never one whose cut moved.
      {"bar moves a little", [](Scene& s) { s.bar->fillAmount = 0.3712f; }, 0.1},
      {"bar moves less than a pixel", [](Scene& s) { s.bar->fillAmount = 0.3714f; }, 0.1},
      {"bar moves over a pixel's edge", [](Scene& s) { s.bar->fillAmount = 0.3738f; }, 0.1},
      // Cut one pixel shorter, the bar is drawn again only in that pixel's column.
      {"bar drains a pixel", [](Scene& s) { s.bar->fillAmount = 0.3712f; }, 0.002},
      {"text changes", [](Scene& s) { s.label->setText("Question two, longer"); }, 0.1},
      // A draw more or less leaves the draws around it alone.
      {"element appears", [](Scene& s) {
         s.extra = s.card->addChild("Extra");
         s.extra->place(100, 100, 200, 100);
         s.extra->addComponent<Image>(Color::rgba(200, 40, 40, 128));
       }, 0.05},
      {"element goes", [](Scene& s) { s.extra->setActive(false); }, 0.05},
      // Draws change before and after the panel: the panel stays as it was.
      {"element back as the coin moves", [](Scene& s) {
         s.extra->setActive(true);
         s.coin->anchoredPosition = {150, -150};
       }, 0.1},
      {"backdrop colour", [](Scene& s) { s.backdrop->getComponent<Image>()->color = Color::rgba(60, 20, 20); }, 1},
      {"coin leaves", [](Scene& s) { s.coin->setActive(false); }, 0.1},
  };
  return list;
}

struct ShownScene {
  WindowFixture f{false, true};
  Scene s;
  ShownScene() {
    f.engine->registerScreen("S", [this](Element& root) { s.build(root); });
    f.driver->open("S");
  }
  Pixels whole() {
    SDL_Surface* w = f.sdl->capture(*f.engine, Paint::Whole);
    Pixels p = pixelsOf(w);
    SDL_FreeSurface(w);
    return p;
  }
};

void patchedPicturesEqualWholeOnes() {
  ShownScene t;
  ASSERT_TRUE(t.f.sdl->presentsParts()) << "a software GL window on X11 presents only what changed";
  SDL_FreeSurface(t.f.sdl->capture(*t.f.engine, Paint::Changes));
  for (const Step& step : steps()) {
    step.change(t.s);
    SDL_Surface* patched = t.f.sdl->capture(*t.f.engine, Paint::Changes);
    long long redrawn = t.f.sdl->painter()->pixelsRedrawn();
    Pixels part = pixelsOf(patched);
    double window = static_cast<double>(patched->w) * patched->h;
    SDL_FreeSurface(patched);
    EXPECT_EQ(differing(part, t.whole()), 0) << step.name;
    EXPECT_LE(redrawn, step.mostRedrawn * window) << step.name;
  }
}

void theWindowShowsEveryChange() {
  ShownScene t;
  ASSERT_TRUE(t.f.sdl->presentsParts());
  t.f.driver->frames(2);
  for (const Step& step : steps()) {
    step.change(t.s);
    t.f.driver->frames(1);  // the window's own frame: drawn and shown in parts
    Pixels seen = windowPixels(t.f.sdl->window());
    EXPECT_EQ(differing(seen, t.whole()), 0) << step.name;
  }
  // Deferred: two frames drawn before one present show both frames' parts.
  t.f.sdl->deferPresents(true);
  t.s.coin->anchoredPosition = {-300, 600};  // away from the label
  t.s.coin->setActive(true);
  t.f.driver->frames(1);
  EXPECT_TRUE(t.f.sdl->presentPending());
  t.s.label->setText("Question three");
  t.f.driver->frames(1);
  t.f.sdl->presentNow();
  EXPECT_FALSE(t.f.sdl->presentPending());
  Pixels seen = windowPixels(t.f.sdl->window());
  EXPECT_EQ(differing(seen, t.whole()), 0) << "deferred";
  t.f.sdl->deferPresents(false);

  // The window lost its picture (exposed): the next frame draws it whole.
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_EXPOSED;
  ev.window.windowID = SDL_GetWindowID(t.f.sdl->window());
  SDL_PushEvent(&ev);
  t.f.driver->frames(1);
  EXPECT_GE(t.f.sdl->painter()->pixelsRedrawn(), 540LL * 960);
}

// Runs frames (showing what a deferred frame drew) until `done` holds or
// two seconds have passed, then two more.
bool settle(WindowFixture& f, const std::function<bool()>& done) {
  bool held = false;
  for (int i = 0; i < 400 && !(held = done()); ++i) {
    f.driver->frames(1);
    f.sdl->presentNow();
    SDL_Delay(5);
  }
  f.driver->frames(2);
  f.sdl->presentNow();
  return held;
}

bool outputIs(WindowFixture& f, int w, int h) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(f.sdl->renderer(), &ow, &oh);
  return ow == w && oh == h;
}

// What the X server shows equals a whole paint, right after the change and
// after a change drawn in parts.
void showsWholePictures(ShownScene& t, float& coinX, const std::string& what) {
  Pixels seen = windowPixels(t.f.sdl->window());
  EXPECT_EQ(differing(seen, t.whole()), 0) << what;
  t.s.coin->anchoredPosition = {coinX += 40, 600};
  t.f.driver->frames(1);
  t.f.sdl->presentNow();
  seen = windowPixels(t.f.sdl->window());
  EXPECT_EQ(differing(seen, t.whole()), 0) << what << ", then a change in parts";
}

// A window manager's map, unmap and restore take their time, and the X
// server may drop the window's contents on the way: the game repaints on the
// expose that follows. So under a manager the shown picture must come to
// equal a whole paint within two seconds, and a change drawn in parts after
// that must still match exactly.
void comesToShowWholePictures(ShownScene& t, float& coinX, const std::string& what) {
  bool matched = settle(t.f, [&] { return differing(windowPixels(t.f.sdl->window()), t.whole()) == 0; });
  EXPECT_TRUE(matched) << what;
  t.s.coin->anchoredPosition = {coinX += 40, 600};
  t.f.driver->frames(1);
  t.f.sdl->presentNow();
  Pixels seen = windowPixels(t.f.sdl->window());
  EXPECT_EQ(differing(seen, t.whole()), 0) << what << ", then a change in parts";
}

void theWindowSurvivesEveryChangeOfSize() {
  ShownScene t;
  ASSERT_TRUE(t.f.sdl->presentsParts());
  SDL_Window* w = t.f.sdl->window();
  // The X server shows only what lies on its screen.
  SDL_SetWindowPosition(w, 0, 0);
  t.f.driver->frames(2);
  struct Size {
    int w, h;
  };
  // Up by one pixel, far up, down, to the smallest, up again, back; every
  // other one with the real-time loop's deferred presents.
  const Size sizes[] = {{541, 961}, {1920, 1080}, {600, 700}, {270, 480}, {1000, 1000}, {540, 960}, {1280, 1024}};
  float x = -300;
  bool deferred = false;
  for (Size s : sizes) {
    std::string name = std::to_string(s.w) + "x" + std::to_string(s.h) + (deferred ? " deferred" : "");
    t.f.sdl->deferPresents(deferred);
    SDL_SetWindowSize(w, s.w, s.h);
    EXPECT_TRUE(settle(t.f, [&] { return outputIs(t.f, s.w, s.h); })) << name;
    showsWholePictures(t, x, name);
    deferred = !deferred;
  }
  t.f.sdl->deferPresents(false);
}

// Under a window manager: maximise, full screen, minimise and restore.
void theWindowSurvivesAWindowManager() {
  ShownScene t;
  ASSERT_TRUE(t.f.sdl->presentsParts());
  t.f.driver->frames(2);
  // No animation: the restored window is shown at once.
  testing_support::TempDir dir;
  std::string rc = (dir.path() / "rc.xml").string();
  std::ofstream(rc) << "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><theme><animateIconify>no</animateIconify>"
                       "</theme></openbox_config>\n";
  pid_t wm = 0;
  char arg0[] = "openbox", arg1[] = "--sm-disable", arg2[] = "--config-file";
  char* argv[] = {arg0, arg1, arg2, rc.data(), nullptr};
  ASSERT_EQ(posix_spawnp(&wm, "openbox", nullptr, nullptr, argv, environ), 0)
      << "openbox is missing: scripts/setup.sh installs it";
  SDL_Window* w = t.f.sdl->window();
  // The manager takes the window into its frame.
  SDL_Delay(500);
  settle(t.f, [] { return false; });
  float x = -300;
  auto flags = [w] { return SDL_GetWindowFlags(w); };
  int normalW = 0, normalH = 0;
  SDL_GetRendererOutputSize(t.f.sdl->renderer(), &normalW, &normalH);
  auto sizeChanged = [&] { return !outputIs(t.f, normalW, normalH); };
  auto normal = [&] { return outputIs(t.f, normalW, normalH); };

  SDL_MaximizeWindow(w);
  EXPECT_TRUE(settle(t.f, sizeChanged)) << "maximised";
  comesToShowWholePictures(t, x, "maximised");
  SDL_RestoreWindow(w);
  EXPECT_TRUE(settle(t.f, normal)) << "restored from maximised";
  comesToShowWholePictures(t, x, "restored from maximised");

  SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_TRUE(settle(t.f, sizeChanged)) << "full screen";
  comesToShowWholePictures(t, x, "full screen");
  SDL_SetWindowFullscreen(w, 0);
  EXPECT_TRUE(settle(t.f, normal)) << "out of full screen";
  comesToShowWholePictures(t, x, "out of full screen");

  SDL_MinimizeWindow(w);
  EXPECT_TRUE(settle(t.f, [&] { return (flags() & SDL_WINDOW_MINIMIZED) != 0; })) << "minimised";
  // Changes drawn while nothing is shown.
  t.s.label->setText("Drawn while minimised");
  t.f.driver->frames(2);
  SDL_RestoreWindow(w);
  EXPECT_TRUE(settle(t.f, [&] { return (flags() & SDL_WINDOW_MINIMIZED) == 0 && !windowPixels(w).empty(); }))
      << "restored";
  comesToShowWholePictures(t, x, "restored from minimised");

  kill(wm, SIGTERM);
  waitpid(wm, nullptr, 0);
}
}  // namespace

TEST(IncrementalPaint, OnlyTheChangesAreDrawnAndShown) {
  if (inner()) {
    patchedPicturesEqualWholeOnes();
    theWindowShowsEveryChange();
    theWindowSurvivesEveryChangeOfSize();
    theWindowSurvivesAWindowManager();
    return;
  }
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    FAIL() << "xvfb-run is missing: scripts/setup.sh installs it (packages xvfb, xauth)";
  // Mesa keeps allocations until exit that the leak check would report as ours.
  std::string cmd = std::string("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ") + kInner +
                    "=1 xvfb-run -a -s '-screen 0 2048x1280x24 -noreset' /proc/" + std::to_string(getpid()) +
                    "/exe --gtest_filter=IncrementalPaint.OnlyTheChangesAreDrawnAndShown 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}
