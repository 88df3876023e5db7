/*
 * Keeps a countdown that starts out paused and runs a callback once it is spent, and turns the
 * time used into points.
 */
#pragma once
#include <functional>

#include "platform/Component.h"

namespace platform {
class Label;
class Image;
}  // namespace platform

// The per-question countdown in whole seconds, driven by the frame time.
class Timer : public platform::Component {
 public:
  float seconds = 0;
  // Counts hundredths left in the running second; update() adds 100 for each second it takes off.
  float miliseconds = 0;
  bool isTimeFinish = false;
  bool isPauseTime = true;
  int timeSeconds = 200;
  platform::Label* textTime = nullptr;
  platform::Image* timeBar = nullptr;
  bool isUPDateTExtOrImage = true;
  std::function<void()> callback;
  bool enterFinish = false;

  void startTime();
  void resetTime();
  void pause() { isPauseTime = true; }
  void upTime(float secondsUp) { seconds += secondsUp; }
  void setCallback(std::function<void()> action) { callback = std::move(action); }
  int getSecondsPlayed();

  void awake() override;
  void update() override;
  double quietFor() const override;

 private:
  platform::Routine quitPause();
  void refresh();
  // What the last refresh showed.
  float shownSeconds_ = 0;
  bool shownMode_ = true;
};

class Points {
 public:
  // With maxPoints 1000 and timeSeconds 200, each second costs 5, so 40 seconds played give 800;
  // the result stops falling at 50.
  static int get(Timer& t, int maxPoints);
  static int getFixes(bool correcte) { return correcte ? 200 : -100; }
};
