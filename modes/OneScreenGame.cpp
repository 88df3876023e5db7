/*
 * Gives a game that stays on one screen its opening, scoring, error message and search for the
 * next open question. start() opens the game first and then keeps the answer of startGame() as the
 * loaded flag. Points enter the score at once, while showing them is left to the rising points or,
 * without those, to setPoints().
 */
#include "modes/OneScreenGame.h"

#include <algorithm>

#include "language/Idioma.h"
#include "modes/RisingPoints.h"
#include "modes/Timer.h"
#include "platform/Animator.h"
#include "platform/Element.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "shell/GamePref.h"

void OneScreenGame::start() {
  openGame();
  loaded_ = startGame();
}

int OneScreenGame::timePoints() { return timer ? Points::get(*timer, 1000) : 0; }

void OneScreenGame::addPoints(int points, platform::Vec2 at) {
  score() += points;
  // Each right answer counts for the finish screen's "right answers".
  GamePref::saveCorrectes(GamePref::getCorrectes() + 1);
  if (risingPoints) risingPoints->show(points, true, at);
  else setPoints();
}

void OneScreenGame::goToFinish() {
  if (timer) timer->isPauseTime = true;
  GameMode::goToFinish();
}

void OneScreenGame::showStep(int index) {
  if (anim) anim->play("showText");
  if (textNivell && nivellMax > 0) textNivell->setText(std::to_string(index + 1) + "/" + std::to_string(nivellMax));
}

void OneScreenGame::showError(const std::string& detail) {
  platform::Log::error("Questions could not be loaded: " + detail);
  if (timer) timer->isPauseTime = true;
  if (textQuestion) textQuestion->setText("");
  if (textError) {
    textError->element()->setActive(true);
    textError->setText(Idioma::getText("error_preguntas"));
  }
}

int OneScreenGame::nextUnsolved(int current, const std::vector<bool>& solved, int step) {
  int n = static_cast<int>(solved.size());
  if (n == 0) return current;
  for (int k = 1; k <= n; ++k) {
    // The added n keeps the index in range when step is negative, as a C++ remainder takes the
    // sign of the dividend: with n 5, current 0, step -1 and k 1, -1 % 5 is -1, and (-1 + 5) % 5
    // gives 4.
    int i = ((current + step * k) % n + n) % n;
    if (!solved[static_cast<size_t>(i)] || allSolved(solved)) return i;
  }
  return current;
}

bool OneScreenGame::allSolved(const std::vector<bool>& solved) {
  return std::all_of(solved.begin(), solved.end(), [](bool b) { return b; });
}
