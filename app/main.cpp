#include <cstdio>
#include <iostream>

#include "app/Options.h"
#include "platform/Driver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "screens/Screens.h"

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

  platform::Engine::Options eo;
  eo.packageDir = platform::AppInfo::programDir();
  eo.dataDir = opt.dataDir.empty() ? platform::AppInfo::defaultDataDir() : std::filesystem::path(opt.dataDir);
  eo.seed = opt.seed;
  platform::Engine engine(eo);
  registerScreens(engine);
  if (!engine.hasScreen(opt.screen)) {
    std::fprintf(stderr, "vorla-trivia: no screen named \"%s\"\n", opt.screen.c_str());
    return 2;
  }

  // Until the window backend lands every run is headless: run the asked time
  // on the virtual clock and print what the screen shows.
  platform::Driver driver(engine);
  driver.open(opt.screen);
  driver.seconds(opt.seconds.value_or(0));
  for (const auto& text : driver.labels()) std::cout << text << "\n";
  engine.notifyQuit();
  return 0;
}
