#include "shell/SceneManagerVorla.h"

#include "coins/FullBanner.h"
#include "platform/Engine.h"
#include "shell/GamePref.h"

void SceneManagerVorla::openSceneStatic(const std::string& name) { platform::Engine::current().openScreen(name); }

void SceneManagerVorla::goToScene(int game) {
  // The points key depends on the saved mode, so the mode is saved first.
  GamePref::saveGameMode(game);
  GamePref::savePoints(0);
  GamePref::saveNivell(1);
  if (game == GamePref::TEMA_DIEZ_PREGUNTAS) FullBanner::showInterstitial();
  openSceneStatic(selectGame(GamePref::getGameMode()));
}

std::string SceneManagerVorla::selectGame(int game) {
  switch (game) {
    case 1: return GameSceneSabio;
    case 2: return SelectTemaScene;
    case 3: return GameSceneDuelo;
    case 4: return GameSceneLlamada;
    case 5: return GameSceneCalculadora;
    case 6: return GameSceneReto;
    default: return GameSceneDiez;
  }
}

void SceneManagerVorla::goToGameSceneDiez() { openSceneStatic(GameSceneDiez); }

void SceneManagerVorla::goToFinish() {
  FullBanner::showInterstitial();
  openSceneStatic(FinishScene);
}
