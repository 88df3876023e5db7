#include "modes/GameMode.h"

#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "platform/Animator.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"
#include "shell/Util.h"

void GameMode::setPoints() {
  if (textScore) textScore->setText(std::to_string(score));
  GamePref::savePoints(score);
}

void GameMode::correctSound() {
  if (auto* s = getComponent<platform::SoundSource>()) s->play();
}

void GameMode::onDisable() { Util::screenOff(); }

void GameMode::openGame() {
  score = GamePref::getPoints();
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
  if (risingPoints) risingPoints->land();
  SceneManagerVorla::goToFinish();
}
