/*
 * Draws each question from the stored level and the chosen theme, scores it by time and moves on
 * to the next level after the reveal.
 */
#include "modes/CanvasGame.h"

#include "modes/CanvasSelectTema.h"
#include "questions/DataBaseAccess.h"
#include "services/PlayGames.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"

void CanvasGame::saveCorrectes(int n) { GamePref::saveCorrectes(n); }
int CanvasGame::getCorrectes() { return GamePref::getCorrectes(); }

void CanvasGame::drawQuestion() {
  int nivell = GamePref::getNivell();
  // Level 1 starts a new game, so the stored count of right answers from the last one is cleared.
  if (nivell == 1) saveCorrectes(0);
  DataBaseAccess::GetQuestion(nivell, CanvasSelectTema::tema());
}

int CanvasGame::pointsFor(bool correct) { return timedPoints(correct); }

void CanvasGame::onRightAnswer(int correctes) { PlayGames::unlockArchievement(correctes); }

void CanvasGame::afterReveal() { nextLevel(SceneManagerVorla::GameSceneDiez); }
