#include "modes/CanvasGameLlamada.h"

#include "modes/ButtonAnswer.h"
#include "modes/CurrentQuestion.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "questions/DataBaseAccess.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"

namespace {
// Field 2 of a one-answer current-question string: its solution.
std::string solutionOf(const std::string& current) {
  auto q = CurrentQuestion::parse(current, 1);
  return q ? q->respostes.front() : std::string();
}
}  // namespace

bool CanvasGameLlamada::startGame() {
  isGameOver = false;
  correctes.assign(static_cast<size_t>(nivellMax), false);
  try {
    preguntes = DataBaseAccess::GetQuestion1Pregunta();
  } catch (const std::exception& e) {
    buttons.lock();
    buttons.setVisible(false);
    showError(e.what());
    return false;
  }
  bool whole = static_cast<int>(preguntes.size()) >= nivellMax;
  for (const std::string& p : preguntes) whole = whole && CurrentQuestion::parse(p, 1).has_value();
  if (!whole) {
    buttons.lock();
    buttons.setVisible(false);
    showError("not six whole questions");
    return false;
  }
  preguntes.resize(static_cast<size_t>(nivellMax));
  preguntaActual = 0;
  setPreguntaActual();
  answers = preguntes;
  StringUtil::shuffleList(answers);
  for (int i = 0; i < nivellMax; ++i)
    if (ButtonAnswer* b = buttons.getButton(i)) b->setText(solutionOf(answers[static_cast<size_t>(i)]));
  Logs::logList(answers);
  Logs::logList(preguntes);
  return true;
}

void CanvasGameLlamada::setPreguntaActual() {
  showStep(preguntaActual);
  auto q = CurrentQuestion::parse(preguntes.at(static_cast<size_t>(preguntaActual)), 1);
  if (textQuestion && q) textQuestion->setText(q->pregunta);
}

bool CanvasGameLlamada::isFinish() const { return allSolved(correctes); }

void CanvasGameLlamada::moveTo(int step) {
  preguntaActual = nextUnsolved(preguntaActual, correctes, step);
  setPreguntaActual();
}

void CanvasGameLlamada::buttonNext() {
  if (validant || !hasQuestions()) return;
  moveTo(+1);
}

void CanvasGameLlamada::buttonPreview() {
  if (validant || !hasQuestions()) return;
  moveTo(-1);
}

void CanvasGameLlamada::buttonClick(int num) {
  if (!hasQuestions() || num < 0 || num >= buttons.size()) return;
  isGameOver = true;
  startRoutine(finishGame(num));
}

platform::Routine CanvasGameLlamada::finishGame(int num) {
  if (validant) co_return;
  ButtonAnswer* button = buttons.getButton(num);
  if (!button || !button->isInteractable()) co_return;  // a matched solution is used once
  validant = true;
  const int judged = preguntaActual;
  std::string solution = solutionOf(preguntes[static_cast<size_t>(judged)]);
  bool correcte = platform::text::toLower(button->getText()) == platform::text::toLower(solution);
  Logs::info(button->getText() + " " + solution + " esCorrecte: " + (correcte ? "True" : "False"));
  co_await buttons.blink(num);
  if (correcte) {
    addPoints(timePoints(), button->element()->worldPosition());
    correctes[static_cast<size_t>(judged)] = true;
    button->setCorrect();
    button->setInteractable(false);
    correctSound();
    co_await platform::wait(kNextAfter);
    if (isFinish()) {
      goToFinish();
      co_return;
    }
    moveTo(+1);
  } else {
    button->setINCorrect();
    co_await platform::wait(kWrongShown);
    button->setNormal();
    moveTo(+1);
  }
  validant = false;
}
