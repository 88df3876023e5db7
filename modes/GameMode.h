#pragma once
#include <string>

#include "platform/Component.h"

namespace platform {
class Animator;
class Element;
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
  // "Report this question", shown while an answer is revealed.
  platform::Element* reportButton = nullptr;
  // The running score of the game being played (one game at a time).
  static int& score();

  // Why no help can be bought right now (the tag of the text that says so),
  // or "" while one can.
  virtual std::string helpRefusal() const { return {}; }

  virtual void setPoints();
  void correctSound();
  // Opens a mail to the support address about the question last revealed.
  void reportQuestion();
  const std::string& reportedQuestion() const { return reportedQuestion_; }

  void onDisable() override;

 protected:
  // Reads the stored score, shows it, keeps the screen awake and lets the
  // rising points store the score when they arrive.
  void openGame();
  // The clock that measures the points, running unseen.
  virtual void startClock();
  // The finish screen, with the last points stored.
  void goToFinish();
  // Shows the report button for this question and its right answer; hides it.
  void showReport(const std::string& question, const std::string& answer);
  void hideReport();

 private:
  std::string reportedQuestion_, reportedAnswer_;
};
