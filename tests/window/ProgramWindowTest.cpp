#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "platform/PreferenceStore.h"
#include "platform/Text.h"
#include "screens/Screens.h"
#include "tests/window/WindowEnv.h"

using namespace platform;
using testing_support::TempDir;
using window_test::Rgb;

namespace {
struct Outcome {
  // Also -1 for a command that did not end by a normal exit.
  int code = -1;
  std::string out, err;
};

// Runs the program through the shell (env prefixes and xvfb-run allowed).
Outcome run(const TempDir& d, const std::string& prefix, const std::string& args) {
  std::string errFile = (d.path() / "stderr.txt").string();
  // Standard output comes back through the pipe and the error output goes to a file, so that the
  // two can be checked apart.
  std::string cmd = prefix + " " + VORLA_PROGRAM + " --data-dir " + (d.path() / "data").string() + " " + args +
                    " 2>" + errFile;
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
  int status = pclose(p);
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read after pclose, which waits for the command to end, so the error output is complete.
  std::ifstream in(errFile);
  o.err.assign(std::istreambuf_iterator<char>(in), {});
  return o;
}

// Runs that draw with GL (under Xvfb, or offscreen for headless pictures):
// Mesa keeps allocations until exit that the leak check would report as ours.
const std::string kGl = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0";

std::string writeScript(const TempDir& d, const std::string& name, const std::string& text) {
  std::filesystem::path p = d.path() / name;
  // The unnamed stream is closed at the end of this statement, so the text is in the file before
  // the program starts.
  std::ofstream(p) << text;
  return p.string();
}

// A PNG read back as 32-bit RGB.
struct Png {
  // Null when the file is missing or cannot be read as an image; tests assert on it before they
  // call picture, which takes the size from it.
  SDL_Surface* s = nullptr;
  explicit Png(const std::filesystem::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Png() {
    if (s) SDL_FreeSurface(s);
  }
  std::unique_ptr<window_test::Picture> picture() {
    // The Picture gets a surface of its own, while s stays with the Png and is freed by its
    // destructor. For a 540 by 960 file the view maps reference point (540, 500) to pixel (270,
    // 250).
    SDL_Surface* copy = SDL_DuplicateSurface(s);
    return std::make_unique<window_test::Picture>(copy, sdl::View::fit(s->w, s->h, {1080, 1920}));
  }
};

// The rects of the main screen's labels, from the same screen built headlessly.
std::vector<std::pair<std::string, RectF>> mainLabels() {
  testing_support::EngineFixture f;
  registerScreens(*f.engine);
  f.driver->open("MainScene");
  f.driver->seconds(1.5);  // the mode buttons have slid into place
  std::vector<std::pair<std::string, RectF>> out;
  for (int mode = 1; mode <= 6; ++mode) {
    std::string path = "Canvas/ButtonMode" + std::to_string(mode) + "/Text";
    out.emplace_back(path, f.engine->find(path)->worldRect());
  }
  out.emplace_back("Canvas/Coins/TextCoins", f.engine->find("Canvas/Coins/TextCoins")->worldRect());
  out.emplace_back("Canvas/Title/Text", f.engine->find("Canvas/Title/Text")->worldRect());
  return out;
}

const char* kTour =
    "# A short tour: the main screen, one mode and back.\n"
    "wait 1.2\n"
    "screenshot %DIR%/main.png\n"
    "print Canvas/Coins/TextCoins\n"
    "click Canvas/ButtonMode3\n"
    "expect-screen GameSceneDuelo\n"
    "print Canvas/Nivell\n"
    "key escape\n"
    "expect-screen MainScene\n"
    "print Canvas/Coins\n";

// Each run gets its own directory in place of the marker, so the windowed and the headless run
// follow the same steps but write separate pictures.
std::string tour(const TempDir& d) {
  return text::replaceAll(kTour, "%DIR%", d.path().string());
}
}  // namespace

TEST(ProgramWindow, UnderXvfbTheMainScreenIsDrawnAndScriptsRunAsHeadless) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    FAIL() << "xvfb-run is missing: scripts/setup.sh installs it (packages xvfb, xauth)";
  // Separate directories let both runs start with no stored data; a shared one would hand the
  // second run what the first had stored, and the outputs could differ.
  TempDir window, headless;
  Outcome w = run(window, kGl + " xvfb-run -a -s '-screen 0 1280x1024x24'",
                  "--script " + writeScript(window, "tour.txt", tour(window)));
  ASSERT_EQ(w.code, 0) << w.err;
  Outcome h = run(headless, kGl, "--headless --script " + writeScript(headless, "tour.txt", tour(headless)));
  ASSERT_EQ(h.code, 0) << h.err;
  EXPECT_EQ(w.out, h.out);
  EXPECT_EQ(w.out.substr(0, 4), "250\n") << w.out;

  for (const TempDir* d : {&window, &headless}) {
    Png png(d->path() / "main.png");
    ASSERT_NE(png.s, nullptr) << d->path();
    EXPECT_EQ(png.s->w, 540);
    EXPECT_EQ(png.s->h, 960);
    auto pic = png.picture();
    EXPECT_GT(pic->distinctColours(), 200);
    // Text is white (the title is gold): every label left ink in its rect.
    for (auto& [path, rect] : mainLabels()) {
      int white = pic->count(rect, Rgb{255, 255, 255}, 30);
      int gold = pic->count(rect, Rgb{255, 200, 61}, 30);
      // The sum lets one check serve both the white labels and the gold title.
      EXPECT_GT(white + gold, 40) << path << " in " << d->path();
    }
  }
}

TEST(ProgramWindow, AFirstStartInAWindowOfTheDefaultSizeRasterisesNoPicture) {
  TempDir d;
  Outcome o = run(d, kGl + " xvfb-run -a -s '-screen 0 1280x1024x24'", "--frames 1");
  ASSERT_EQ(o.code, 0) << o.err;
  // The build prepared every picture the first screen draws, the icon too:
  // none is rasterised, so none is kept in the data folder.
  EXPECT_TRUE(std::filesystem::exists(d.path() / "data" / "preferences.sqlite"));
  EXPECT_FALSE(std::filesystem::exists(d.path() / "data" / "cache" / "pictures"));
}

TEST(ProgramWindow, AWindowThatQuitsAtOnceKeepsWhatTheRunStoredAndPrinted) {
  TempDir d;
  for (int run_ = 0; run_ < 2; ++run_) {
    Outcome o = run(d, kGl + " SDL_VIDEODRIVER=offscreen", "--frames 1 --frame-stats 0");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("frame-stats: frames="), std::string::npos) << o.out;
  }
  PreferenceStore p;
  // The store is opened directly once the program has ended. A launch count of 2 shows that both
  // runs saved their part.
  p.open(d.path() / "data" / "preferences.sqlite");
  EXPECT_EQ(p.getInt("game_coins"), 260);  // the first run's welcome coins and daily award
  EXPECT_EQ(p.getInt("LaunchCount1"), 2);
}

TEST(ProgramWindow, HeadlessScreenshotsOfAnyScreen) {
  TempDir d;
  std::filesystem::create_directory(d.path() / "shots");
  std::string file = (d.path() / "shots" / "duel.png").string();
  std::ofstream(file) << "an older picture";  // replaced whole
  Outcome o = run(d, kGl, "--headless --screen GameSceneDuelo --seconds 0.5 --screenshot " + file);
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("\xE2\x86\x90\n"), std::string::npos) << o.out;  // still tells the labels (the back arrow)
  Png png(file);
  ASSERT_NE(png.s, nullptr);
  EXPECT_GT(png.picture()->distinctColours(), 50);

  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

  Outcome names = run(d, "", "--list-screens");
  EXPECT_EQ(names.code, 0);
  for (const char* s : {"MainScene\n", "FinishScene\n", "GameSceneReto\n"})
    EXPECT_NE(names.out.find(s), std::string::npos) << names.out;
}

// A picture is written only into a folder that is there and over nothing but
// a regular file; anything else fails with a message naming the file, and
// neither a folder nor a file appears on the way.
TEST(ProgramWindow, ScreenshotsGoOnlyToRegularFilesInExistingFolders) {
  TempDir d;
  std::filesystem::path kept = d.path() / "kept.txt";
  std::ofstream(kept) << "kept";
  std::filesystem::create_symlink(kept, d.path() / "link.png");
  std::filesystem::create_directory(d.path() / "folder.png");
  struct Case {
    std::string file;
    const char* why;
  };
  const std::vector<Case> cases = {
      {(d.path() / "missing" / "deeper" / "x.png").string(), "there is no folder"},
      {"/proc/self/mem", "/proc/self/mem"},
      {"/dev/null", "not a regular file"},
      {(d.path() / "link.png").string(), "not a regular file"},
      {(d.path() / "folder.png").string(), "not a regular file"},
      {d.path().string() + "/", "names a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Outcome o = run(d, kGl, "--headless --seconds 0.2 --screenshot " + c.file);
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("cannot write \"" + c.file + "\""), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists(d.path() / "missing"));
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(d.path() / "link.png"));
  // A script's screenshot command follows the same rules.
  std::string script = writeScript(d, "shot.txt", "screenshot " + (d.path() / "none" / "a.png").string() + "\n");
  Outcome o = run(d, kGl, "--headless --script " + script);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_NE(o.err.find("there is no folder"), std::string::npos) << o.err;
  EXPECT_FALSE(std::filesystem::exists(d.path() / "none"));
}

TEST(ProgramWindow, TheSampleScriptPasses) {
  TempDir d;
  Outcome o = run(d, "", "--headless --script " + (testing_support::sourceDir() / "tests/scripts/modes.txt").string());
  EXPECT_EQ(o.code, 0) << o.err;
  // The coins, the wise screen's count and an answer, the duel's level.
  auto lines = text::split(o.out, '\n');
  ASSERT_EQ(lines.size(), 5u) << o.out;
  EXPECT_EQ(lines[0], "250");
  EXPECT_EQ(lines[1], "0");
  EXPECT_FALSE(lines[2].empty());
  EXPECT_EQ(lines[3], "1/4");
}

TEST(ProgramWindow, ScriptFailuresAreClear) {
  struct Case {
    const char* script;
    int code;
    const char* message;
  } cases[] = {
      {"wait 0.1\nexpect-screen FinishScene\n", 1,
       "script.txt:2: expect-screen: expected screen \"FinishScene\", but \"MainScene\" is showing"},
      {"click Canvas/NoSuchButton\n", 1, "script.txt:1: click: no element at path \"Canvas/NoSuchButton\""},
      {"print Canvas/Nowhere\n", 1, "no element at path \"Canvas/Nowhere\""},
      {"type hola\n", 1, "no text field to type into"},
      {"\n# fine so far\njump 3\n", 2, "script.txt:3: unknown command \"jump\""},
      {"key f13\n", 2, "unknown key \"f13\""},
      {"wait soon\n", 2, "wait needs a number of seconds"},
      {"click\n", 2, "click needs an argument"},
  };
  for (const Case& c : cases) {
    TempDir d;
    Outcome o = run(d, "", "--headless --script " + writeScript(d, "script.txt", c.script));
    EXPECT_EQ(o.code, c.code) << c.script;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.script << "\n" << o.err;
  }
  // Nothing after a failed command runs.
  TempDir d;
  std::string shot = (d.path() / "never.png").string();
  // The main screen is showing, not X, so the first command fails and the screenshot after it must
  // not be made.
  Outcome o = run(d, kGl, "--headless --script " + writeScript(d, "s.txt", "expect-screen X\nscreenshot " + shot + "\n"));
  EXPECT_EQ(o.code, 1);
  EXPECT_FALSE(std::filesystem::exists(shot));
  Outcome missing = run(d, "", "--headless --script " + (d.path() / "absent.txt").string());
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

TEST(ProgramWindow, WithoutADisplayItSaysHowToRun) {
  TempDir d;
  // Removing these variables keeps a display or an SDL driver set on the machine from letting the
  // run succeed.
  Outcome o = run(d, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--seconds 1");
  EXPECT_NE(o.code, 0);
  EXPECT_NE(o.err.find("xvfb-run"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("--headless"), std::string::npos) << o.err;
}

TEST(ProgramWindow, APlayerChangesLanguageFromTheFlagAndHearsTheQuestion) {
  TempDir d;
  std::string shot = (d.path() / "main.png").string();
  // The order matters: the language is chosen before the label and the flag are checked, and
  // reading aloud is clicked before the game opens. The last wait leaves time for the sound that
  // is measured below.
  std::string script = "expect-screen MainScene\n"
                       "click Canvas/Flag\n"
                       "click Canvas/Dialogs/DialogChangeLanguage/Body/ImageBackground/GridLayout/ButtonFR\n"
                       "print Canvas/ButtonMode6\n"
                       "key escape\n"
                       "screenshot " + shot + "\n"
                       "click Canvas/ButtonReadAloud\n"
                       "click Canvas/ButtonMode2\n"
                       "click Canvas/ButtonTema1\n"
                       "expect-screen GameSceneDiez\n"
                       "wait 3\n";
  // The disk driver stands in for the sound card and keeps what was played.
  std::string audio = (d.path() / "audio.raw").string();
  Outcome o = run(d, kGl + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio + " xvfb-run -a -s '-screen 0 1280x1024x24'",
                  "--seed 1 --script " + writeScript(d, "language.txt", script));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out, "Défi\n");
  Png png(shot);
  ASSERT_NE(png.s, nullptr);
  // The flag in the top bar is French now: its blue third is drawn.
  EXPECT_GT(png.picture()->count({175, 55, 40, 70}, Rgb{0x00, 0x26, 0x54}, 30), 200);
  // Seconds of sound: the clicks are short, the question read takes seconds.
  std::ifstream in(audio, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // 44100 samples a second make 441 in 10 ms; with two channels of two bytes each that is 1764
  // bytes.
  const size_t window = 882 * 2;  // 10 ms of 16-bit stereo at 44.1 kHz
  int loud = 0;
  for (size_t i = 0; i + window <= bytes.size(); i += window) {
    // Samples are put together with the low byte first: bytes 18 and FC hex give FC18, which is
    // -1000 as a signed 16-bit value. Its size is 1000, and a piece is loud only above that.
    int peak = 0;
    for (size_t k = i; k + 1 < i + window; k += 2)
      peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                static_cast<uint8_t>(bytes[k]) | (static_cast<uint8_t>(bytes[k + 1]) << 8)))));
    loud += peak > 1000;
  }
  EXPECT_GT(loud, 150) << "under 1.5 s of speech";
}
