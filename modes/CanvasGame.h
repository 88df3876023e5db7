#pragma once
#include "modes/QuestionGame.h"

// The ten-question mode: one four-answer question of the chosen theme per
// life of the screen "GameSceneDiez", ten levels of rising difficulty.
class CanvasGame : public QuestionGame {
 public:
  CanvasGame() { nivellMax = 10; }
  static void saveCorrectes(int n);
  static int getCorrectes();

 protected:
  int answerCount() const override { return 4; }
  void drawQuestion() override;
  int pointsFor(bool correct) override;
  void afterReveal() override;
  void onRightAnswer(int correctes) override;
};
