#pragma once
#include <string>
#include <vector>

#include "platform/Routine.h"

class ButtonAnswer;

// The answer buttons of a game screen, numbered from 0 in screen order, and
// what the modes do with them: texts, reset, lock, the 50% help, the
// audience, the blinking before a reveal and the reveal itself.
//
// A mode holds one (the screen file fills `buttons`) and calls it:
//   answers.show(q.respostes);             // a new question
//   answers.lock();                        // an answer was given
//   co_await answers.blink(num);           // inside the mode's reveal routine
//   answers.reveal(chosen, q.correct);     // chosen -1: the time ran out
class AnswerSet {
 public:
  // The blink before a reveal: validate and normal looks in turn, a step
  // apart; the reveal comes kBlinkSteps steps after the answer.
  static constexpr double kBlinkStep = 0.3;
  static constexpr int kBlinkSteps = 5;
  static constexpr double kRevealDelay = kBlinkStep * kBlinkSteps;

  std::vector<ButtonAnswer*> buttons;

  int size() const { return static_cast<int>(buttons.size()); }
  // The button at pos; any position past the ends gives the last button, so
  // a mode never reaches a button its screen does not have. Null only when
  // there are no buttons.
  ButtonAnswer* getButton(int pos) const;

  void show(const std::vector<std::string>& texts);
  void reset();  // normal look, selectable, no audience share
  void lock();   // none can be chosen
  void setVisible(bool visible);
  int openCount() const;

  // Takes out `count` wrong answers, one at a time at random among the
  // wrong ones still selectable; never the right one.
  void removeWrong(int correct, int count);

  // The audience poll: four shares that add up to 100, the largest on the
  // right answer while the audience is right (levels below 5 always; up to
  // level 10 in 71 of 101 draws; above in 41). Buttons show the first
  // `answers` shares; with more than four buttons the others show 0.
  static std::vector<int> audienceShares(int nivell, int correct, int answers);
  void showAudience(const std::vector<int>& shares);

  // Blinks the button at pos (validate, normal, validate, normal), ending
  // kRevealDelay seconds after it started.
  platform::Routine blink(int pos);

  // Right look on the right answer; wrong look on the chosen one when it is
  // another. chosen -1 (time out) only shows the right answer.
  void reveal(int chosen, int correct);
};
