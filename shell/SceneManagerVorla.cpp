#include "shell/SceneManagerVorla.h"

#include "shell/GameModes.h"
#include "platform/Engine.h"
#include "shell/GamePref.h"

namespace {
struct AdBreak {
  std::function<void()> onAdBreak;
};
}  // namespace

std::function<void()>& SceneManagerVorla::onAdBreak() { return platform::Engine::current().state().get<AdBreak>().onAdBreak; }

void SceneManagerVorla::adBreak() {
  if (auto& hook = onAdBreak()) hook();
}

void SceneManagerVorla::openSceneStatic(const std::string& name) { platform::Engine::current().openScreen(name); }

void SceneManagerVorla::goToScene(int game) {
  // The points key depends on the saved mode, so the mode is saved first.
  GamePref::saveGameMode(game);
  GamePref::savePoints(0);
  GamePref::saveNivell(1);
  GamePref::saveCorrectes(0);
  const GameModeInfo* mode = GameModes::find(game);
  if (mode && mode->interstitialAtStart) adBreak();
  openSceneStatic(selectGame(GamePref::getGameMode()));
}

std::string SceneManagerVorla::selectGame(int game) {
  const GameModeInfo* mode = GameModes::find(game);
  return mode ? mode->firstScreen : GameSceneDiez;
}

void SceneManagerVorla::goToGameSceneDiez() { openSceneStatic(GameSceneDiez); }

void SceneManagerVorla::goToFinish() {
  // The screen is opened first (the change itself waits for the frame's end),
  // so the interstitial knows the game is over when it is asked for.
  openSceneStatic(FinishScene);
  adBreak();
}
