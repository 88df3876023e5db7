#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The one game clock. Only the backend feeds it real time; everything else
// (timers, routines, animations) reads it. Kept in double precision so that
// wake-up times compare cleanly.
class Clock {
 public:
  static constexpr double kFixedStep = 0.02;

  double time() const { return time_; }                 // scaled game time
  double unscaledTime() const { return unscaledTime_; }
  double deltaTime() const { return deltaTime_; }       // scaled delta of this frame
  double unscaledDeltaTime() const { return unscaledDelta_; }
  double fixedDeltaTime() const { return kFixedStep; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  uint64_t frameCount() const { return frame_; }

  // Advances one frame by an unscaled delta; answers the scaled delta.
  double advance(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    // A long stall (debugger, suspended laptop) must not fire hundreds of steps.
    if (unscaledDelta > 0.25) unscaledDelta = 0.25;
    ++frame_;
    unscaledDelta_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    time_ += deltaTime_;
    return deltaTime_;
  }

 private:
  double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDelta_ = 0;
  double timeScale_ = 1;
  uint64_t frame_ = 0;
};

// Seedable uniform random ranges.
class Random {
 public:
  explicit Random(uint32_t seed = std::random_device{}()) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  // [min, max) for integers; answers min when the range is empty.
  int range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }
  // [min, max] for floats.
  float range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }
  float value() { return range(0.0f, 1.0f); }
  std::mt19937& generator() { return gen_; }

 private:
  std::mt19937 gen_;
};

}  // namespace platform
