/*
 * Loads a whole list of one-answer questions before play and refuses it as a whole when the query
 * throws, brings too few or holds a string that does not parse. On success the list is cut to
 * nivellMax and starts at question 0.
 */
#include "modes/QuestionListGame.h"

#include "modes/CurrentQuestion.h"
#include "shell/Logs.h"

bool QuestionListGame::loadQuestions(const std::function<std::vector<std::string>()>& draw) {
  // Filled before the draw, because allSolved() takes an empty list as finished.
  correctes.assign(static_cast<size_t>(nivellMax), false);
  std::string failure;
  try {
    preguntes = draw();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  bool whole = failure.empty() && static_cast<int>(preguntes.size()) >= nivellMax;
  // Surplus questions are checked too, since the cut comes later.
  for (const std::string& p : preguntes) whole = whole && CurrentQuestion::parse(p, 1).has_value();
  if (!whole) {
    buttons.lock();
    buttons.setVisible(false);
    hideControls();
    showError(failure.empty() ? "fewer than " + std::to_string(nivellMax) + " whole questions" : failure);
    return false;
  }
  preguntes.resize(static_cast<size_t>(nivellMax));
  preguntaActual = 0;
  return true;
}

std::string QuestionListGame::questionOf(const std::vector<std::string>& list, int i) {
  auto q = CurrentQuestion::parse(list.at(static_cast<size_t>(i)), 1);
  return q ? q->pregunta : std::string();
}

std::string QuestionListGame::answerOf(const std::vector<std::string>& list, int i) {
  auto q = CurrentQuestion::parse(list.at(static_cast<size_t>(i)), 1);
  return q ? q->respostes.front() : std::string();
}
