#include "app/Runner.h"

#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "app/FramePacer.h"
#include "platform/Spans.h"
#include "platform/sdl/SdlBackend.h"

using platform::sdl::SdlBackend;

namespace {
// While the picture is settled the loop wakes this often to let game time
// (routines, timers) move on; any input wakes it at once.
constexpr double kIdleWake = 0.1;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

Runner::Runner(platform::Engine& engine, SdlBackend* sdl, bool realTime)
    : engine_(engine), sdl_(sdl), realTime_(realTime && sdl), driver_(engine) {}

Runner::~Runner() {
  if (!span_.empty()) platform::spans::listen(nullptr, nullptr);
}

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
  // Frames start on a fixed beat, so a frame that takes longer than the
  // last does not push every later one back.
  double beat = SdlBackend::seconds();
  auto sleepUntil = [](double t) {
    // Whole milliseconds (SDL_Delay) would wake up to one early.
    double rest = t - SdlBackend::seconds();
    if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
  };
  FramePacer pacer(frameTime);
  sdl_->deferPresents(true);
  while (!engine_.quitRequested()) {
    // Opening the first screen may already have drawn the frames asked for.
    if (quitAfterFrames_ > 0 && sdl_->framesDrawn() >= quitAfterFrames_) break;
    double now = SdlBackend::seconds();
    if (now >= end) break;
    double dt = now - last_;
    last_ = now;
    // The process's CPU is read where the measured stretch starts and ends
    // only, as the bare loop does: nothing is counted per frame.
    if (measuring_ && cpuFrom_ < 0 && now >= measureFrom_) cpuFrom_ = cpuSeconds();
    engine_.frame(dt);
    if (sdl_->presentPending()) {
      pacer.ready(SdlBackend::seconds() - beat);
      sleepUntil(std::min(beat + pacer.delay(), end));
      sdl_->presentNow();
    }
    double after = SdlBackend::seconds();
    if (sdl_->framesDrawn() != framesSeen_) {
      framesSeen_ = sdl_->framesDrawn();
      if (measuring_ && cpuFrom_ >= 0) {
        if (lastDrawn_ > 0) intervals_.push_back(after - lastDrawn_);
        lastDrawn_ = after;
        ++framesMeasured_;
      }
      if (quitAfterFrames_ > 0 && framesSeen_ >= quitAfterFrames_) break;
    }
    double left = end - after;
    if (sdl_->isIdle()) {
      // Nothing moves: sleep until input or the next tick of game time.
      sdl_->waitForEvent(static_cast<int>(std::ceil(std::min(kIdleWake, left) * 1000)));
      beat = SdlBackend::seconds();
    } else {
      beat += frameTime;
      if (beat < after) beat = after;  // behind: the beat starts again from here
      // Nothing due before a later beat (the time bar's next whole pixel, a
      // routine's wake-up): sleep until then, or until input comes.
      double due = after + std::min(engine_.quietFor(), kIdleWake);
      if (due > beat + 0.001) {
        sdl_->waitForEvent(static_cast<int>(std::ceil((std::min(due, end) - SdlBackend::seconds()) * 1000)));
        beat = SdlBackend::seconds();
      } else {
        sleepUntil(std::min(beat, end));
      }
    }
  }
  sdl_->deferPresents(false);
}

void Runner::measureFrames(double skip) {
  measuring_ = true;
  measureFrom_ = SdlBackend::seconds() + skip;
}

void Runner::measureSpan(const std::string& name) {
  span_ = name;
  platform::spans::listen(&Runner::onSpan, this);
}

void Runner::onSpan(void* context, const char* name, bool start) {
  auto* self = static_cast<Runner*>(context);
  if (self->span_ != name) return;
  if (start && !self->measuring_) {
    // From this moment on: the frame drawn next is the first one counted.
    self->measureFrames(0);
    self->cpuFrom_ = cpuSeconds();
    self->lastDrawn_ = 0;
  } else if (!start && self->measuring_) {
    self->spanEnd_ = Snapshot{self->framesMeasured_, self->intervals_.size(), cpuSeconds() - self->cpuFrom_};
  }
}

std::string Runner::frameStats() const {
  int frames = framesMeasured_;
  std::vector<double> kept = intervals_;
  double cpu = cpuFrom_ < 0 ? 0 : cpuSeconds() - cpuFrom_;
  if (!span_.empty()) {
    // Only up to the stretch's last end; nothing when it never ended.
    Snapshot end = spanEnd_.value_or(Snapshot{});
    frames = end.frames;
    kept.resize(end.intervals);
    cpu = end.cpu;
  }
  std::vector<double> sorted = kept;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) {
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
  };
  char line[200];
  std::snprintf(line, sizeof line, "frame-stats: frames=%d cpu_ms=%.1f p50_ms=%.2f p99_ms=%.2f", frames, cpu * 1000,
                pct(0.5) * 1000, pct(0.99) * 1000);
  std::string out = line;
  out += "\nframe-intervals:";
  for (double v : kept) {
    std::snprintf(line, sizeof line, " %.2f", v * 1000);
    out += line;
  }
  return out;
}

bool Runner::screenshot(const std::string& file, std::string& error) {
  if (!sdl_) {
    error = "no picture to take without the SDL backend";
    return false;
  }
  return sdl_->saveScreenshot(engine_, file, error);
}
