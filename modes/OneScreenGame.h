#pragma once
#include <string>
#include <vector>

#include "modes/GameMode.h"
#include "platform/Types.h"

// What the modes whose screen lives for the whole game share (last call,
// challenge, calculator): one clock from the screen's opening that nobody
// sees, the score, the rising points, the finish, a clear message when
// questions cannot be loaded, and moving on to the next unsolved question.
//
// A mode derives from it and tells only its own game:
//   startGame()             draw its questions and show the first;
// and, while playing, calls addPoints(points, at), finishGame() and
// nextUnsolved(). The screen file fills the fields.
class OneScreenGame : public GameMode {
 public:
  bool hasQuestions() const { return loaded_; }

  void start() override;

 protected:
  // Draws the game's questions and shows the first; false when none could be
  // loaded (showError has told the player then).
  virtual bool startGame() = 0;

  // The clock: the points of a step fall with the time since the screen opened.
  int timePoints();
  // Adds the points to the score and lets them rise from `at` to the score label.
  void addPoints(int points, platform::Vec2 at);
  // The finish screen, with the clock stopped and the last points stored.
  void goToFinish();
  // The question card's "showText", and the level label "n/max".
  void showStep(int index);
  void showError(const std::string& detail);

  // The next (step +1) or previous (step -1) unsolved question after
  // `current`, wrapping around; `current` itself when it is the only one left.
  static int nextUnsolved(int current, const std::vector<bool>& solved, int step);
  static bool allSolved(const std::vector<bool>& solved);

 private:
  bool loaded_ = false;
};
