#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <tuple>

#include "app/ElementList.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "platform/Driver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Speech.h"
#include "platform/Text.h"
#include "platform/sdl/SdlBackend.h"
#include "screens/Screens.h"
#include "shell/Sound.h"
#include "shell/TextSize.h"

namespace {
bool hasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

const char* kNoDisplay =
    "vorla-trivia: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
    "  On a machine without a display run it under a virtual one:  xvfb-run -a scripts/play.sh\n"
    "  or without a window:  scripts/play.sh --headless --seconds 5\n";

int listScreens() {
  // A throwaway data folder: listing must not touch the player's data.
  char tmpl[] = "/tmp/vorla-list-XXXXXX";
  if (!mkdtemp(tmpl)) return 3;
  {
    platform::Log::setQuiet(true);
    platform::Engine::Options eo;
    eo.packageDir = platform::AppInfo::packageDirFor(platform::AppInfo::programDir(), VORLA_PROGRAM_NAME);
    eo.dataDir = tmpl;
    platform::Engine engine(eo);
    registerScreens(engine);
    for (const auto& name : engine.screenNames()) std::cout << name << "\n";
  }
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return 0;
}
}  // namespace

namespace {
// The SDL backend, for a window or for pictures drawn offscreen. False (and
// said why) when it cannot open.
bool openBackend(platform::Engine& engine, const Options& opt, const std::filesystem::path& dataDir, bool window,
                 std::unique_ptr<platform::sdl::SdlBackend>& sdl) {
  platform::sdl::SdlBackend::Options so;
  so.title = engine.app().productName().empty() ? VORLA_PROGRAM_NAME : engine.app().productName();
  so.hidden = !window;
  so.sound = window;
  so.openUrls = window;
  so.assetsDir = engine.app().assetsDir();
  // Another copy's folder gets no picture cache either.
  if (engine.ownsDataDir()) so.cacheDir = dataDir / "cache" / "pictures";
  so.preparedDir = opt.preparePictures.empty() ? engine.app().assetsDir() / "prepared"
                                               : std::filesystem::path(opt.preparePictures);
  so.fillPrepared = !opt.preparePictures.empty();
  so.referenceSize = engine.referenceSize();
  if (opt.size) std::tie(so.width, so.height) = *opt.size;
  sdl = std::make_unique<platform::sdl::SdlBackend>(so);
  std::string error;
  if (!sdl->open(error)) {
    std::fprintf(stderr, "vorla-trivia: %s\n", error.c_str());
    if (window) std::fputs("  Without a display, run it under xvfb-run -a, or add --headless.\n", stderr);
    return false;
  }
  engine.setBackend(sdl.get());
  return true;
}

// Runs what the command line asks for and reports it; the exit code.
int play(Runner& runner, platform::Engine& engine, const Options& opt, Script& script, bool window) {
  if (opt.frames) runner.quitAfterFrames(*opt.frames);
  if (!opt.frameStatsSpan.empty()) runner.measureSpan(opt.frameStatsSpan);
  else if (opt.frameStats) runner.measureFrames(*opt.frameStats);
  runner.open(opt.screen);
  int rc = 0;
  if (!opt.script.empty()) {
    if (opt.seconds) runner.run(opt.seconds);
    if (!script.run(runner, std::cout, std::cerr)) rc = 1;
  } else if (window && opt.screenshot.empty()) {
    runner.run(opt.seconds);  // until the window closes when no time is given
  } else {
    runner.run(opt.seconds.value_or(0));
  }
  if (rc == 0 && !opt.screenshot.empty()) {
    std::string error;
    if (!runner.screenshot(opt.screenshot, error)) {
      std::fprintf(stderr, "vorla-trivia: %s\n", error.c_str());
      rc = 1;
    }
  }
  if (opt.frameStats) std::cout << runner.frameStats() << "\n";
  if (opt.listElements) printElementPaths(engine, std::cout);
  // Without a window and a script, the program tells what the screen shows.
  else if (!window && opt.script.empty() && opt.preparePictures.empty())
    for (const auto& text : runner.driver().labels()) std::cout << text << "\n";
  return rc;
}
}  // namespace

int main(int argc, char** argv) {
  Options opt = Options::parse(argc, argv);
  if (opt.help) {
    std::fputs(Options::usage(), stdout);
    return 0;
  }
  if (!opt.error.empty()) {
    std::fprintf(stderr, "vorla-trivia: %s\n%s", opt.error.c_str(), Options::usage());
    return 2;
  }
  if (opt.listScreens) return listScreens();
  platform::Log::setVerbose(opt.verbose);

  Script script;
  if (!opt.script.empty()) {
    std::string error;
    if (!script.load(opt.script, error)) {
      std::fprintf(stderr, "vorla-trivia: %s\n", error.c_str());
      return 2;
    }
  }
  const bool window = !opt.headless;
  const bool pictures = !opt.screenshot.empty() || script.takesScreenshots() || !opt.preparePictures.empty();
  if (window && !hasDisplay()) {
    std::fputs(kNoDisplay, stderr);
    return 3;
  }
  // Pictures without a window are drawn by SDL's offscreen driver.
  if (!window && pictures) setenv("SDL_VIDEODRIVER", "offscreen", 0);

  // Declared before the engine so that it outlives every component.
  std::unique_ptr<platform::sdl::SdlBackend> sdl;
  platform::Engine::Options eo;
  eo.packageDir = platform::AppInfo::packageDirFor(platform::AppInfo::programDir(), VORLA_PROGRAM_NAME);
  eo.dataDir = opt.dataDir.empty() ? platform::AppInfo::defaultDataDir(VORLA_PROGRAM_NAME) : std::filesystem::path(opt.dataDir);
  eo.seed = opt.seed;
  // The data folder is this run's for its whole life, unless another copy
  // of the game has it: then nothing is written there, not even the log.
  eo.folderLock = std::make_shared<platform::DataFolderLock>();
  const bool ownsData = eo.folderLock->acquire(eo.dataDir, eo.folderWaitMs);
  // Information lines (answers included) go to the data folder, not the terminal.
  if (ownsData && !platform::Log::openFile(eo.dataDir / (std::string(VORLA_PROGRAM_NAME) + ".log")))
    std::fprintf(stderr, "vorla-trivia: cannot write the log in %s\n", eo.dataDir.c_str());
  // Held so that it can end (closing and syncing the preferences) before a quick exit.
  std::optional<platform::Engine> running;
  platform::Engine& engine = running.emplace(eo);
  for (auto& [given, value] : opt.config) {
    std::string key = platform::text::sanitize(given);
    // The advertising stand-in names its own settings (desktopAds.*).
    if (!engine.app().has(key) && !platform::text::startsWith(key, "desktopAds."))
      platform::Log::warning("--config " + key + " is not a value of the build configuration and changes nothing");
    engine.app().replaceForRun(key, platform::text::sanitize(value));
  }
  platform::Log::info(engine.app().productName() + " " + engine.app().version() + " from " +
                      eo.packageDir.string() + ", data in " + eo.dataDir.string());
  registerScreens(engine);
  if (opt.size) engine.display().resize(opt.size->first, opt.size->second);
  if (!engine.hasScreen(opt.screen)) {
    std::fprintf(stderr, "vorla-trivia: no screen named \"%s\"\n", opt.screen.c_str());
    return 2;
  }
  sound::apply();
  TextSize::apply();

  if ((window || pictures) && !openBackend(engine, opt, eo.dataDir, window, sdl)) return 3;

  Runner runner(engine, sdl.get(), window);
  int rc = play(runner, engine, opt, script, window);
  if (rc == 0 && !opt.preparePictures.empty()) SDL_FreeSurface(sdl->capture(engine));
  engine.notifyQuit();
  platform::Speech::instance().shutdown();  // also when no screen holds a speaker
  engine.setBackend(nullptr);
  running.reset();
#if !defined(__SANITIZE_ADDRESS__)
  // Everything of the player's is saved by now; what is left is the
  // window and the GL driver's memory, which the system takes back at
  // once. (Sanitizer builds free it all, for the leak checker.)
  if (sdl) {
    sdl->finishForExit();
    std::cout.flush();
    std::fflush(nullptr);
    platform::Log::closeFile();
    std::_Exit(rc);
  }
#endif
  return rc;
}
