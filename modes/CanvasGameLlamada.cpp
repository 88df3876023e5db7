/*
 * Shows one question at a time and lets the player pick its solution among shuffled buttons.
 * startGame() keeps preguntes in order for asking and shuffles a copy for the buttons.
 * buttonClick() hands the press to finishGame(), which judges it, reveals the solution and moves
 * to another question whether the pick was right or wrong. validant blocks browsing and further
 * picks meanwhile.
 */
#include "modes/CanvasGameLlamada.h"

#include "modes/ButtonAnswer.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Text.h"
#include "questions/DataBaseAccess.h"
#include "questions/StringUtil.h"
#include "shell/Logs.h"

bool CanvasGameLlamada::startGame() {
  isGameOver = false;
  if (!loadQuestions(DataBaseAccess::GetQuestion1Pregunta)) return false;
  if (firstTimeHint) firstTimeHint->setActive(platform::Engine::current().prefs().getInt(KEY_HINT_SEEN, 0) == 0);
  setPreguntaActual();
  answers = preguntes;
  StringUtil::shuffleList(answers);
  for (int i = 0; i < nivellMax; ++i)
    if (ButtonAnswer* b = buttons.getButton(i)) b->setText(answerOf(answers, i));
  Logs::logList(answers);
  Logs::logList(preguntes);
  return true;
}

void CanvasGameLlamada::setPreguntaActual() {
  hideReport();
  showStep(preguntaActual);
  if (textQuestion) textQuestion->setText(questionOf(preguntes, preguntaActual));
}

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
  // The first match shows the task is understood: later games need no hint.
  platform::Engine::current().prefs().setInt(KEY_HINT_SEEN, 1);
  isGameOver = true;
  startRoutine(finishGame(num));
}

platform::Routine CanvasGameLlamada::finishGame(int num) {
  if (validant) co_return;
  ButtonAnswer* button = buttons.getButton(num);
  if (!button || !button->isInteractable()) co_return;  // a matched solution is used once
  validant = true;
  const int judged = preguntaActual;
  std::string solution = answerOf(preguntes, judged);
  // Texts are compared, not positions, since the buttons are shuffled. If two questions share a
  // solution, either of its buttons fits both.
  bool correcte = platform::text::toLower(button->getText()) == platform::text::toLower(solution);
  Logs::info(button->getText() + " " + solution + " esCorrecte: " + (correcte ? "True" : "False"));
  co_await buttons.blink(num);
  showReport(questionOf(preguntes, judged), solution);
  if (correcte) {
    addPoints(timePoints(), button->element()->worldPosition());
    // Indexed by the question's place in preguntes, not by button, and set before moveTo(), which
    // hands this list to nextUnsolved().
    correctes[static_cast<size_t>(judged)] = true;
    button->setCorrect();
    button->setInteractable(false);
    correctSound();
    co_await platform::wait(kNextAfter);
    if (isFinish()) {
      // validant stays set on this way out, so later picks and browsing are still refused.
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
