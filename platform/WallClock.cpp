#include "platform/WallClock.h"

#include <ctime>

#include "platform/Engine.h"

namespace platform {

namespace {
// The clock a test put in place of the device's, for this engine's life.
struct ClockSource {
  std::function<WallClock::TimePoint()> now;
};

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t daysFromYearOne(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t fromEpoch = era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
  return fromEpoch + 719162;  // 1970-01-01 is day 719162 after 0001-01-01
}
}  // namespace

WallClock::TimePoint WallClock::now() {
  if (Engine::exists())
    if (auto& source = Engine::current().state().get<ClockSource>().now) return source();
  return std::chrono::system_clock::now();
}

void WallClock::setSource(std::function<TimePoint()> s) { Engine::current().state().get<ClockSource>().now = std::move(s); }

int64_t WallClock::unixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
}

int64_t WallClock::todayTicks() { return dayTicks(now()); }

WallClock::TimePoint WallClock::fromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(mktime(&tm));
}

// The local calendar day, not a span of UTC time: the stamp moves by exactly
// one day at every local midnight, DST changes included.
int64_t WallClock::dayTicks(TimePoint at) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return daysFromYearOne(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday)) *
         kTicksPerDay;
}

}  // namespace platform
