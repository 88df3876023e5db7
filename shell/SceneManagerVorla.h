#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"

// The screen router. Routes are static; the instance forms let buttons on a
// screen call them.
class SceneManagerVorla : public platform::Component {
 public:
  static inline const std::string GameSceneSabio = "GameSceneSabio";
  static inline const std::string GameSceneDiez = "GameSceneDiez";
  static inline const std::string GameSceneDuelo = "GameSceneDuelo";
  static inline const std::string GameSceneLlamada = "GameSceneLlamada";
  static inline const std::string GameSceneCalculadora = "GameSceneCalculadora";
  static inline const std::string GameSceneReto = "GameSceneReto";
  static inline const std::string SelectTemaScene = "SelectTemaScene";
  static inline const std::string FinishScene = "FinishScene";

  // Where a route leaves room for an interstitial (a mode's start, a game's
  // end); the advertising parts of the screens answer it, set for each
  // engine as its screens are registered.
  static std::function<void()>& onAdBreak();
  static void adBreak();

  static void openSceneStatic(const std::string& name);
  static void goToScene(int game);
  static std::string selectGame(int game);
  static void goToGameSceneDiez();
  static void goToFinish();

  void openScene(const std::string& name) { openSceneStatic(name); }
  void openScene(int game) { goToScene(game); }
};
