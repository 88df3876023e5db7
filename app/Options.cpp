/*
 * Turns argv into an Options value for main to act on. Options::parse walks the arguments once,
 * sets the plain switches itself and passes options with a value to setValue after takesValue has
 * confirmed the name. Mistakes are neither thrown nor printed: they become a message in
 * Options::error, which ends the walk, so the first one is reported. Script also uses
 * parseSeconds, for its wait command.
 */
#include "app/Options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

bool Options::parseSeconds(const std::string& s, double& out) {
  // Plain decimals only: strtod alone would take "inf", "nan", "0x1p4",
  // "-1" and "1e999".
  size_t digits = 0, dots = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '.') ++dots;
    else return false;
  }
  // Refuses "" and "." for lack of a digit, while "5." and ".5" pass. The cap of 12 counts leading
  // zeros and decimals too.
  if (digits == 0 || dots > 1 || digits > 12) return false;
  out = std::strtod(s.c_str(), nullptr);
  return out <= kMaxSeconds;
}

namespace {
bool toSeed(const char* s, uint32_t& out) {
  char* end = nullptr;
  unsigned long long v = std::strtoull(s, &end, 10);
  // strtoull is lenient: it accepts a minus sign by wrapping the value and stops at the first
  // character that is no digit. So the whole text must be consumed ("12a" fails), something must
  // have been read ("" fails) and a leading sign is refused separately. On overflow it returns the
  // largest unsigned long long, which the 32-bit limit rejects.
  if (!end || *end != '\0' || end == s || v > 0xFFFFFFFFull || s[0] == '-') return false;
  out = static_cast<uint32_t>(v);
  return true;
}
}  // namespace

namespace {
// An option with a value, given as `v`; false when `a` is not such an option.
bool setValue(Options& o, std::string_view a, const char* v) {
  if (a == "--data-dir") {
    if (*v) o.dataDir = v;
    else o.error = "--data-dir needs a folder, not an empty name";
  } else if (a == "--screenshot") {
    o.screenshot = v;
  } else if (a == "--prepare-pictures") {
    if (*v) o.preparePictures = v;
    else o.error = "--prepare-pictures needs a folder, not an empty name";
  } else if (a == "--script") {
    o.script = v;
  } else if (a == "--frames") {
    double d;
    // parseSeconds stops at 1000000, so the cast to int cannot overflow. Comparing with the cast
    // value keeps whole numbers: "60" and "60.0" give 60, "2.5" differs from 2 and is refused.
    if (Options::parseSeconds(v, d) && d >= 1 && d <= 1e9 && d == static_cast<int>(d)) o.frames = static_cast<int>(d);
    else o.error = "--frames needs a whole number of frames, not \"" + std::string(v) + "\"";
  } else if (a == "--frame-stats") {
    double d;
    std::string name = v;
    if (Options::parseSeconds(v, d)) {
      o.frameStats = d;
    } else if (name == "rain") {
      // frameStats needs a value here too, because play in main.cpp prints the statistics when it
      // has one; the span name selects what is measured.
      o.frameStats = 0;
      o.frameStatsSpan = name;
    } else {
      o.error = "--frame-stats needs the seconds to skip or rain, not \"" + name + "\"";
    }
  } else if (a == "--config") {
    std::string kv = v;
    // The first '=' splits, so "a=b=c" gives key "a" and value "b=c". "a=" is accepted with an
    // empty value.
    size_t eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) o.error = "--config needs KEY=VALUE, not \"" + kv + "\"";
    else o.config.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
  } else if (a == "--size") {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion catches trailing text: "1920x1080" fills three fields, "1920x1080p"
    // four and "1920" one, so a count of 3 is required.
    if (std::sscanf(v, "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 100 && h >= 100 &&
        w <= 8192 && h <= 8192)
      o.size = std::make_pair(w, h);
    else o.error = "--size needs WIDTHxHEIGHT from 100 to 8192 (like 1920x1080), not \"" + std::string(v) + "\"";
  } else if (a == "--screen") {
    o.screen = v;
  } else if (a == "--seconds") {
    double d;
    if (Options::parseSeconds(v, d)) o.seconds = d;
    else o.error = "--seconds needs a number of seconds from 0 to 1000000 (like 2 or 0.5), not \"" + std::string(v) + "\"";
  } else if (a == "--seed") {
    uint32_t s;
    if (toSeed(v, s)) o.seed = s;
    else o.error = "--seed needs a whole number from 0 to 4294967295, not \"" + std::string(v) + "\"";
  } else {
    return false;
  }
  return true;
}

// Must list the same names as the branches of setValue. A name absent here is reported as unknown;
// one listed here without a branch there would have its value swallowed silently, since parse
// ignores setValue's result.
bool takesValue(std::string_view a) {
  for (const char* name : {"--data-dir", "--screenshot", "--prepare-pictures", "--script", "--frames", "--frame-stats", "--config", "--size",
                           "--screen", "--seconds", "--seed"})
    if (a == name) return true;
  return false;
}
}  // namespace

Options Options::parse(int argc, char** argv) {
  Options o;
  // A value is taken as it stands, even with leading dashes: "--script --headless" names a script
  // file called "--headless".
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    std::string_view a = argv[i];
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--list-screens") o.listScreens = true;
    else if (a == "--list-elements") o.listElements = true;
    else if (a == "--verbose" || a == "-v") o.verbose = true;
    else if (!takesValue(a)) o.error = "unknown option \"" + std::string(a) + "\"";
    else if (i + 1 >= argc) o.error = std::string(a) + " needs a value";
    else setValue(o, a, argv[++i]);
  }
  return o;
}

const char* Options::usage() {
  return "Usage: vorla-trivia [options]\n"
         "  --data-dir DIR   private data folder (default $XDG_DATA_HOME/vorla-trivia)\n"
         "  --headless       run without a window (on a virtual clock)\n"
         "  --seconds N      run N seconds of game time, then quit\n"
         "  --screen NAME    open that screen first (default MainScene)\n"
         "  --seed N         seed every random source\n"
         "  --screenshot FILE  write the picture as PNG after --seconds, then quit\n"
         "  --script FILE    replay the commands of FILE, then quit:\n"
         "                     wait SECONDS | click PATH | type TEXT | key NAME\n"
         "                     expect-screen NAME | print PATH | screenshot FILE\n"
         "  --size WxH       the window (or the picture) in screen points, e.g. 1920x1080\n"
         "  --list-screens   print the names of the screens\n"
         "  --list-elements  at the end, print the element paths of the screen shown\n"
         "  --verbose        information lines on the terminal too (they always go to\n"
         "                   vorla-trivia.log in the data folder)\n"
         "  --frames N       in the window: quit after N drawn frames (for benchmarks)\n"
         "  --frame-stats S  at the end, print drawn frames, CPU time and frame intervals\n"
         "                   (after S seconds, or with rain from the first coin launched to the last landed)\n"
         "                   measured after the first S seconds (for benchmarks)\n"
         "  --config KEY=VALUE  replace a value of assets/config/build.json for this run,\n"
         "                   e.g. notifications.endpoint=http://127.0.0.1:8000/messages.json\n"
         "  --prepare-pictures DIR  rasterise the pictures the first screen draws into DIR,\n"
         "                   then quit (the build ships them in assets/prepared)\n"
         "  --help           show this text\n";
}
