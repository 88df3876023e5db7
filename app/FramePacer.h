#pragma once
#include <algorithm>
#include <array>

// When a frame's picture goes to the screen: at a steady delay after the
// frame's start, long enough for the recent frames' work (logic and drawing),
// so frames that take more or less work still reach the screen evenly. The
// single slowest recent frame (a shader compiled, a file read) does not count:
// it is shown late instead of delaying the frames after it.
class FramePacer {
 public:
  explicit FramePacer(double frameTime) : frameTime_(frameTime) {}

  // Seconds from a frame's start until its picture was drawn.
  void ready(double seconds) {
    recent_[next_] = seconds;
    next_ = (next_ + 1) % kWindow;
    count_ = std::min(count_ + 1, kWindow);
  }

  // Seconds after a frame's start to show its picture.
  double delay() const {
    double worst = 0, second = 0;
    for (int k = 0; k < count_; ++k) {
      double v = recent_[k];
      if (v > worst) second = worst, worst = v;
      else second = std::max(second, v);
    }
    double base = count_ < 2 ? worst : second;
    return std::clamp(base + kMargin, kMargin, frameTime_ / 2);
  }

 private:
  static constexpr int kWindow = 30;
  static constexpr double kMargin = 0.0005;  // sending the parts to the window
  double frameTime_;
  std::array<double, kWindow> recent_{};
  int count_ = 0, next_ = 0;
};
