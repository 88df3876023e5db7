#include "modes/Timer.h"

#include <algorithm>
#include <cstdio>

namespace {
// Hundredths of a second: far below a frame, far above float's error in
// adding up a second of frame times.
constexpr float kRoundingCrumb = 1e-3f;
}  // namespace

#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "shell/Logs.h"

void Timer::awake() {
  isTimeFinish = false;
  isPauseTime = true;
}

void Timer::startTime() {
  resetTime();
  startRoutine(quitPause());
}

platform::Routine Timer::quitPause() {
  co_await platform::wait(1.0);
  // Clears a pause set during that second, so stopping for good also needs stopAllRoutines().
  isPauseTime = false;
}

void Timer::resetTime() {
  isTimeFinish = false;
  seconds = static_cast<float>(timeSeconds);
  miliseconds = 0;
  refresh();
}

int Timer::getSecondsPlayed() {
  int played = static_cast<int>(timeSeconds - seconds);
  Logs::info("(timer.getSecondsToFinish() " + std::to_string(played));
  return played;
}

void Timer::refresh() {
  shownSeconds_ = seconds;
  shownMode_ = isUPDateTExtOrImage;
  if (isUPDateTExtOrImage) {
    if (textTime) {
      // At least two digits, the sign not counted: "09", "199", "-01".
      int v = static_cast<int>(seconds);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%0*d", v < 0 ? 3 : 2, v);
      textTime->setText(buf);
    }
    if (timeBar) {
      timeBar->element()->setActive(true);
      timeBar->fillAmount = timeSeconds > 0 ? seconds / static_cast<float>(timeSeconds) : 0;
    }
  } else {
    if (textTime) textTime->setText("");
    if (timeBar) timeBar->element()->setActive(false);
  }
}

void Timer::update() {
  if (!isPauseTime) {
    // A second is over once its hundredths are spent, give or take the
    // rounding of adding up frame times in float (sixty frames of 1/60 s
    // leave a crumb above 0, which cost a whole frame each second). What a
    // frame ran past the second counts toward the next one, so N seconds of
    // game time take N seconds at any frame rate.
    if (miliseconds <= kRoundingCrumb) {
      if (seconds >= 0) seconds -= 1;
      miliseconds += 100;
    }
    miliseconds -= static_cast<float>(100.0 * platform::Engine::current().clock().deltaTime());
    refresh();
  }
  if (seconds < 0 && !isTimeFinish) {
    isTimeFinish = true;
    if (textTime) textTime->setText("00");
  }
  if (callback && isTimeFinish && !enterFinish) {
    enterFinish = true;
    callback();
  }
}

double Timer::quietFor() const {
  if ((seconds < 0 && !isTimeFinish) || (callback && isTimeFinish && !enterFinish)) return 0;
  if (isPauseTime) return kForever;
  if (seconds != shownSeconds_ || isUPDateTExtOrImage != shownMode_) return 0;
  // Until the running second is over.
  return std::max(0.0, (miliseconds - kRoundingCrumb) / 100.0);
}

int Points::get(Timer& t, int maxPoints) {
  int played = t.getSecondsPlayed();
  // Whole division: 1000 points over 200 seconds lose 5 each, so 30 seconds played give 850; from
  // 190 seconds on the floor of 50 holds.
  int step = t.timeSeconds != 0 ? maxPoints / t.timeSeconds : 0;
  int points = maxPoints - step * played;
  double floor = maxPoints * 0.05;
  if (floor > points) return static_cast<int>(floor);
  return points;
}
