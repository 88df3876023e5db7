#pragma once
#include <string>
#include <vector>

#include "modes/AnswerSet.h"
#include "modes/CurrentQuestion.h"
#include "modes/GameMode.h"
#include "platform/Component.h"

namespace platform {
class Animator;
class Element;
class Label;
}  // namespace platform

class ButtonAnswer;
class RisingPoints;
class Timer;

// What the one-question-at-a-time modes share: a question with its answers
// on buttons, an answer or a time-out judged by one reveal routine (blink,
// reveal, points), the three helps paid through payForHelp, the rising
// points, the score, and a clear message when questions cannot be loaded.
//
// A mode derives from it and tells only what differs:
//   answerCount()    how many answers its questions have;
//   drawQuestion()   its query (the current-question string is read back);
//   pointsFor(right) the points of an answer;
//   afterReveal()    what follows a reveal (next level, next question, finish);
// and, where it differs, startClock(), onRightAnswer(), setPoints(), finish().
// The screen file fills the fields and `answers.buttons`, and binds the
// buttons to buttonClick(i) and the three helps.
class QuestionGame : public GameMode {
 public:
  static constexpr double kNextAfter = 1.5;  // from the reveal to what follows

  bool isGameOver = false;
  platform::Label* textCoinsAjuda = nullptr;
  int correctAnswer = 0;
  bool esCorrecte = false;
  // Shown when the time is up.
  platform::Element* timeUp = nullptr;
  AnswerSet answers;

  void buttonClick(int num);
  virtual void finish();
  void buttonClickHelp50();
  void buttonClickPublico();
  void buttonClickNewPregunta();
  ButtonAnswer* getButton(int pos) const { return answers.getButton(pos); }

  bool isRevealing() const { return revealing_; }
  bool hasQuestion() const { return loaded_; }
  // No help is sold while an answer is revealed, the time is up or no
  // question could be shown.
  bool helpsRefused() const { return revealing_ || timeIsUp_ || !loaded_; }
  std::string helpRefusal() const override;

  void start() override;

 protected:
  virtual int answerCount() const = 0;
  // Runs the mode's query; throws QuestionsError when it cannot deliver.
  virtual void drawQuestion() = 0;
  virtual int pointsFor(bool correct) = 0;
  virtual void afterReveal() = 0;
  // startClock() by default: the hidden per-question clock (the screen's
  // QuestionClock calls finish() when it runs out).
  // After a right answer; `correctes` is the game's new count.
  virtual void onRightAnswer(int correctes) { (void)correctes; }
  // The level the audience help judges by.
  virtual int audienceLevel() const;
  // When the screen opens, before the first question. Default: the level
  // and the number of levels in textNivell.
  virtual void openScreen();
  // Whether an answer stops the clock (the wise mode's clock keeps running).
  bool stopClockOnAnswer = true;

  // Points that fall with the time taken on the clock; 0 for a wrong answer.
  int timedPoints(bool correct);

  // Draws and shows a question; false (and the error shown) when none came.
  bool getNewPregunta();
  // The reveal of an answer at num, or of a time-out (-1).
  platform::Routine reveal(int num);
  void showTimeUp();
  // Next level, or the finish screen after the last (for the modes whose
  // screen lives for one question).
  void nextLevel(const std::string& screen);
  // The next question on the same screen, ready to be answered.
  void nextQuestionHere();

  bool revealing_ = false;
  bool timeIsUp_ = false;

 private:
  bool showQuestion(const std::string& current);
  void showError(const std::string& detail);
  bool loaded_ = false;
  bool everLoaded_ = false;
  std::vector<std::string> shownAnswers_;
};
