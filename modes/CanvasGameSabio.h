#pragma once
#include "modes/QuestionGame.h"

// The wise mode: two-answer questions one after another on the screen
// "GameSceneSabio" against one clock for the whole game; +200 for a right
// answer, -100 for a wrong one, the score never below 0.
//
// Its screen offers no 50% help: with two answers it could only take out
// the wrong one, so buttonClickHelp50 keeps the rule of the other modes and
// refuses, free, with "nomes_pots_utilizar_un_cop_aquest_comodi".
class CanvasGameSabio : public QuestionGame {
 public:
  CanvasGameSabio() { stopClockOnAnswer = false; }
  // The clock's end: the finish screen 1.5 s later.
  void finish() override;
  void setPoints() override;

 protected:
  int answerCount() const override { return 2; }
  void startClock() override;
  void openScreen() override;
  void drawQuestion() override;
  int pointsFor(bool correct) override;
  void afterReveal() override;
  void onRightAnswer(int correctes) override;

 private:
  platform::Routine finishGame();
};
