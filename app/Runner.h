#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Driver.h"
#include "platform/Engine.h"

namespace platform::sdl {
class SdlBackend;
}

// Runs the engine either on the virtual clock (headless, exact and fast) or
// in real time in the window, with the same operations for both, so a script
// or a screenshot behaves alike with and without a display.
class Runner {
 public:
  Runner(platform::Engine& engine, platform::sdl::SdlBackend* sdl, bool realTime);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  void open(const std::string& screen);
  // Runs for `seconds` (of game time headless, of real time in the window),
  // or until the program is asked to quit when no time is given.
  void run(std::optional<double> seconds);
  // Writes the current picture; needs the SDL backend.
  bool screenshot(const std::string& file, std::string& error);

  // Presses, keys and typing go through the driver; call resync() after
  // them so the real-time loop does not count that frame twice.
  platform::Driver& driver() { return driver_; }
  void resync();
  platform::Engine& engine() { return engine_; }
  bool realTime() const { return realTime_; }

  // Benchmarks: stop after a number of drawn frames; measure the frames drawn
  // after `skip` seconds of real time.
  void quitAfterFrames(int frames) { quitAfterFrames_ = frames; }
  void measureFrames(double skip);
  // Or from the first start of the named stretch to its last end (the coin
  // rain: from the first coin's launch to the last landing).
  void measureSpan(const std::string& name);
  // "frame-stats: frames=N cpu_ms=X p50_ms=Y p99_ms=Z", the line the bare
  // baseline prints too (CPU of the whole process over the measured stretch),
  // and "frame-intervals: MS MS ..." with every interval between drawn frames.
  std::string frameStats() const;

 private:
  void runRealTime(std::optional<double> seconds);
  platform::Engine& engine_;
  platform::sdl::SdlBackend* sdl_;
  bool realTime_;
  platform::Driver driver_;
  double last_ = 0;
  int quitAfterFrames_ = 0;
  bool measuring_ = false;
  double measureFrom_ = 0, cpuFrom_ = -1, lastDrawn_ = 0;
  int framesMeasured_ = 0, framesSeen_ = 0;
  std::vector<double> intervals_;
  // Measuring a named stretch: what was counted at its last end so far.
  static void onSpan(void* self, const char* name, bool start);
  std::string span_;
  struct Snapshot {
    int frames = 0;
    size_t intervals = 0;
    double cpu = 0;
  };
  std::optional<Snapshot> spanEnd_;
};
