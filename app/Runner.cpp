#include "app/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sdl/SdlBackend.h"

using platform::sdl::SdlBackend;

namespace {
// While the picture is settled the loop wakes this often to let game time
// (routines, timers) move on; any input wakes it at once.
constexpr double kIdleWake = 0.1;
}  // namespace

Runner::Runner(platform::Engine& engine, SdlBackend* sdl, bool realTime)
    : engine_(engine), sdl_(sdl), realTime_(realTime && sdl), driver_(engine) {}

void Runner::open(const std::string& screen) {
  driver_.open(screen);
  resync();
}

void Runner::resync() {
  if (realTime_) last_ = SdlBackend::seconds();
}

void Runner::run(std::optional<double> seconds) {
  if (realTime_) {
    runRealTime(seconds);
    return;
  }
  if (seconds) driver_.seconds(*seconds);
  else
    while (!engine_.quitRequested()) driver_.frames(60);
}

void Runner::runRealTime(std::optional<double> seconds) {
  const double frameTime = 1.0 / sdl_->refreshRate();
  const double end = SdlBackend::seconds() + (seconds ? *seconds : std::numeric_limits<double>::infinity());
  while (!engine_.quitRequested()) {
    double now = SdlBackend::seconds();
    if (now >= end) break;
    double dt = now - last_;
    last_ = now;
    engine_.frame(dt);
    double after = SdlBackend::seconds();
    double left = end - after;
    if (sdl_->isIdle()) {
      // Nothing moves: sleep until input or the next tick of game time.
      sdl_->waitForEvent(static_cast<int>(std::ceil(std::min(kIdleWake, left) * 1000)));
    } else {
      double rest = std::min(now + frameTime - after, left);
      if (rest > 0.0005) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
  }
}

bool Runner::screenshot(const std::string& file, std::string& error) {
  if (!sdl_) {
    error = "no picture to take without the SDL backend";
    return false;
  }
  return sdl_->saveScreenshot(engine_, file, error);
}
