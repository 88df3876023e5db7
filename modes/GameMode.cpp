/*
 * Keeps the running score, the clock and the question report that the game modes share. openGame()
 * loads the score and starts the clock; setPoints() then shows and stores the score, also whenever
 * the rising points arrive.
 */
#include "modes/GameMode.h"

#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "platform/Animator.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"
#include "shell/Util.h"

namespace {
struct RunningScore {
  int value = 0;
};
}  // namespace

int& GameMode::score() { return platform::Engine::current().state().get<RunningScore>().value; }

void GameMode::setPoints() {
  if (textScore) textScore->setText(std::to_string(score()));
  GamePref::savePoints(score());
}

void GameMode::correctSound() {
  if (auto* s = getComponent<platform::SoundSource>()) s->play();
}

void GameMode::onDisable() { Util::screenOff(); }

void GameMode::showReport(const std::string& question, const std::string& answer) {
  reportedQuestion_ = question;
  reportedAnswer_ = answer;
  // An empty question hides the button, matching reportQuestion(), which does nothing without one.
  if (reportButton) reportButton->setActive(!question.empty());
}

void GameMode::hideReport() {
  reportedQuestion_.clear();
  reportedAnswer_.clear();
  if (reportButton) reportButton->setActive(false);
}

void GameMode::reportQuestion() {
  if (!reportedQuestion_.empty()) Util::ReportQuestion(reportedQuestion_, reportedAnswer_, this);
}

void GameMode::openGame() {
  // Must come before setPoints(), which writes score() back to the preferences and would otherwise
  // replace the stored points with an old value.
  score() = GamePref::getPoints();
  if (!timer) timer = getComponent<Timer>();
  if (risingPoints) risingPoints->onArrive = [this] { setPoints(); };
  startClock();
  Util::screenOn();
  setPoints();
}

void GameMode::startClock() {
  if (!timer) return;
  timer->setEnabled(true);
  timer->isUPDateTExtOrImage = false;
  timer->startTime();
}

void GameMode::goToFinish() {
  // Done before the scene changes, while this screen's rising points can still deliver their
  // score.
  if (risingPoints) risingPoints->land();
  SceneManagerVorla::goToFinish();
}
