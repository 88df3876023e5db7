#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

// The calendar time of the device, apart from the game clock: dates of
// "later" choices and the time stamps of the rate prompt. Tests set it.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint now();
  // Replaces the device clock for the live engine (tests); an empty function
  // restores it, and so does the engine's end.
  static void setSource(std::function<TimePoint()> source);

  // Whole seconds since 1970-01-01 00:00 UTC, truncated towards zero.
  static int64_t unixSeconds();
  // The local date at midnight, in ticks: 100-nanosecond intervals since
  // 0001-01-01 00:00 of the proleptic Gregorian calendar.
  static int64_t todayTicks();
  static constexpr int64_t kTicksPerDay = 864000000000LL;
  // The local date of an instant at midnight, in the same ticks.
  static int64_t dayTicks(TimePoint t);
  // The instant of a local civil time (the device's time-zone rules).
  static TimePoint fromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
};

}  // namespace platform
