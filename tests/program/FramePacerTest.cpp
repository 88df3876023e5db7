/*
 * Checks the delay FramePacer derives from the work times reported to it: the second slowest
 * recent time plus half a millisecond, at most half a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/FramePacer.h"

TEST(FramePacer, ShowsFramesAfterTheRecentWorkAndIgnoresOneSlowFrame) {
  const double frame = 1.0 / 60;
  struct Case {
    const char* name;
    std::vector<double> work;  // seconds each frame took until drawn
    double delay;
  } cases[] = {
      {"the first frame", {0.002}, 0.0025},
      {"steady work", {0.002, 0.0015, 0.002, 0.001}, 0.0025},
      {"one slow frame does not count", {0.002, 0.002, 0.009, 0.002}, 0.0025},
      {"two slow frames do", {0.002, 0.006, 0.002, 0.005}, 0.0055},
      {"never more than half a frame", {0.012, 0.014}, frame / 2},
      {"never less than the margin", {0, 0, 0}, 0.0005},
  };
  for (const Case& c : cases) {
    // For 0.002, 0.006, 0.002, 0.005 the second slowest is 0.005, which gives 0.0055.
    FramePacer p(frame);
    for (double w : c.work) p.ready(w);
    EXPECT_NEAR(p.delay(), c.delay, 1e-9) << c.name;
  }
  // Slow frames leave the reckoning after thirty frames.
  FramePacer p(frame);
  p.ready(0.007);
  p.ready(0.007);
  // 2 + 28 = 30 reports just fill the window.
  for (int k = 0; k < 28; ++k) p.ready(0.001);
  EXPECT_NEAR(p.delay(), 0.0075, 1e-9) << "both still count";
  // The 31st report pushes out the first 0.007.
  p.ready(0.001);
  EXPECT_NEAR(p.delay(), 0.0015, 1e-9) << "the one left is the slowest: it does not count";
}
