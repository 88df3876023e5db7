#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The program's command line, kept stable because tests and tools drive it.
struct Options {
  std::string dataDir;
  bool headless = false;
  std::optional<double> seconds;
  std::string screen = "MainScene";
  std::optional<uint32_t> seed;
  std::string screenshot;  // picture written after --seconds, then quit
  std::string preparePictures;  // the first screen's pictures rasterised into this folder (the build's)
  std::string script;      // commands replayed one a line
  bool listScreens = false;
  bool listElements = false;  // element paths of the screen shown at the end
  bool verbose = false;
  std::optional<std::pair<int, int>> size;  // window size in screen points (--size WxH)
  std::optional<int> frames;         // in the window: quit after this many drawn frames
  std::string frameStatsSpan;        // instead: the named stretch (rain)
  std::optional<double> frameStats;  // print drawn frames, CPU and frame intervals after skipping these seconds       // information lines on the terminal too
  bool help = false;
  // Values of the build configuration replaced for this run (--config KEY=VALUE).
  std::vector<std::pair<std::string, std::string>> config;
  std::string error;  // set when the command line is wrong

  static Options parse(int argc, char** argv);
  // A time in seconds as a plain decimal (no sign, exponent, hex, inf or nan), at most kMaxSeconds.
  static constexpr double kMaxSeconds = 1e6;
  static bool parseSeconds(const std::string& text, double& seconds);
  static const char* usage();
};
