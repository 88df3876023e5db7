/*
 * Draws a three-answer question for the stored level and reopens its own scene for the next.
 */
#include "modes/CanvasGameDuelo.h"

#include "questions/DataBaseAccess.h"
#include "shell/GamePref.h"
#include "shell/SceneManagerVorla.h"

void CanvasGameDuelo::drawQuestion() { DataBaseAccess::GetQuestion3Respostes(GamePref::getNivell()); }

void CanvasGameDuelo::afterReveal() { nextLevel(SceneManagerVorla::GameSceneDuelo); }
