#pragma once
#include "platform/Component.h"

namespace platform {
class Animator;
class Label;
}  // namespace platform

class RisingPoints;
class Timer;

// What every game screen's mode has: the labels the screen hands it, the
// clock, the running score with its rising points, the help price, and the
// way to the finish screen. QuestionGame (one question per screen) and
// OneScreenGame (a whole game on one screen) build on it.
class GameMode : public platform::Component {
 public:
  int nivellMax = 0;
  Timer* timer = nullptr;
  platform::Label* textScore = nullptr;
  platform::Label* textQuestion = nullptr;
  platform::Label* textNivell = nullptr;
  platform::Label* textPointsSumar = nullptr;
  platform::Animator* anim = nullptr;
  RisingPoints* risingPoints = nullptr;
  // Where a failure to load questions is told to the player.
  platform::Label* textError = nullptr;
  int priceAjuda = 20;
  // The running score of the game being played (one game at a time).
  static inline int score = 0;

  virtual void setPoints();
  void correctSound();

  void onDisable() override;

 protected:
  // Reads the stored score, shows it, keeps the screen awake and lets the
  // rising points store the score when they arrive.
  void openGame();
  // The clock that measures the points, running unseen.
  virtual void startClock();
  // The finish screen, with the last points stored.
  void goToFinish();
};
