/*
 * Asks questions on one screen until a single clock runs out. startClock() ties the clock's end to
 * finish(), which locks the answers and leaves for the finish screen after a pause; until then
 * afterReveal() keeps bringing the next question.
 */
#include "modes/CanvasGameSabio.h"

#include "modes/Timer.h"
#include "platform/Label.h"
#include "questions/DataBaseAccess.h"
#include "services/PlayGames.h"

void CanvasGameSabio::startClock() {
  if (!timer) return;
  timer->setEnabled(true);
  timer->isUPDateTExtOrImage = true;  // time and bar shown
  timer->startTime();
  timer->setCallback([this] { finish(); });
}

void CanvasGameSabio::openScreen() {
  if (textNivell) textNivell->setText("0");
  DataBaseAccess::clearRespostes(0);
}

void CanvasGameSabio::drawQuestion() { DataBaseAccess::GetQuestion2Respostes(); }

int CanvasGameSabio::pointsFor(bool correct) { return Points::getFixes(correct); }

void CanvasGameSabio::setPoints() {
  // Clamped before the base method shows and stores the score, so a drop from 50 by 100 is seen
  // and saved as 0, not -50.
  if (score() < 0) score() = 0;
  QuestionGame::setPoints();
}

void CanvasGameSabio::onRightAnswer(int correctes) {
  if (textNivell) textNivell->setText(std::to_string(correctes));
  PlayGames::unlockArchievement(correctes);
}

void CanvasGameSabio::afterReveal() {
  if (timeIsUp_) return;  // the game is over: no question after the clock
  nextQuestionHere();
}

void CanvasGameSabio::finish() {
  isGameOver = true;
  showTimeUp();
  // Nothing chosen now could be revealed before the screen closes.
  answers.lock();
  startRoutine(finishGame());
}

platform::Routine CanvasGameSabio::finishGame() {
  if (!isGameOver) co_return;
  if (timer) timer->isPauseTime = true;
  co_await platform::wait(kNextAfter);
  goToFinish();
}
