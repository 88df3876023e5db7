#pragma once
// A mode the game does not ship, written as a real one is: two three-answer
// questions, one per life of its screen.
#include "modes/QuestionGame.h"
#include "questions/DataBaseAccess.h"
#include "shell/GamePref.h"

class CanvasGameSprint : public QuestionGame {
 public:
  static inline const std::string screen = "GameSceneSprint";
  CanvasGameSprint() { nivellMax = 2; }

 protected:
  int answerCount() const override { return 3; }
  void drawQuestion() override { DataBaseAccess::GetQuestion3Respostes(GamePref::getNivell()); }
  int pointsFor(bool correct) override { return timedPoints(correct); }
  void afterReveal() override { nextLevel(screen); }
};
