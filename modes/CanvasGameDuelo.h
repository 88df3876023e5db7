#pragma once
#include "modes/QuestionGame.h"

// The duel mode: four three-answer questions of any theme, one per life of
// the screen "GameSceneDuelo".
class CanvasGameDuelo : public QuestionGame {
 public:
  CanvasGameDuelo() { nivellMax = 4; }

 protected:
  int answerCount() const override { return 3; }
  void drawQuestion() override;
  int pointsFor(bool correct) override { return timedPoints(correct); }
  void afterReveal() override;
};
