#pragma once
#include <functional>
#include <string>
#include <vector>

#include "modes/AnswerSet.h"
#include "modes/OneScreenGame.h"

// The modes that play a list of one-answer questions on one screen (last
// call, challenge): the questions, the one shown, which are solved, the
// buttons, and loading them all at once.
//
// A mode's startGame() calls loadQuestions(draw) with its query and goes on
// only when it answers true; it then shows its buttons.
class QuestionListGame : public OneScreenGame {
 public:
  AnswerSet buttons;
  int preguntaActual = 0;
  std::vector<std::string> preguntes;  // current-question strings, one answer each
  std::vector<std::string> answers;
  std::vector<bool> correctes;  // per question: solved
  bool validant = false;        // an answer is being revealed

  bool isFinish() const { return allSolved(correctes); }
  ButtonAnswer* getButton(int pos) const { return buttons.getButton(pos); }

 protected:
  // Draws nivellMax questions; false (buttons hidden, the player told) when
  // the query fails or brings fewer whole questions.
  bool loadQuestions(const std::function<std::vector<std::string>()>& draw);
  // Hidden with the buttons when the questions cannot be loaded.
  virtual void hideControls() {}
  // Field 1 (the question) and field 2 (the one answer) of question i of a list.
  static std::string questionOf(const std::vector<std::string>& list, int i);
  static std::string answerOf(const std::vector<std::string>& list, int i);
};
