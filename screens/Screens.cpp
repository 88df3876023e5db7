#include "screens/Screens.h"

#include "platform/Engine.h"
#include "screens/AdsParts.h"
#include "screens/ScreenBuilders.h"

void registerScreens(platform::Engine& engine) {
  engine.registerScreen("MainScene", buildMainScene);
  engine.registerScreen("SelectTemaScene", buildSelectTemaScene);
  engine.registerScreen("GameSceneSabio", buildGameSceneSabio);
  engine.registerScreen("GameSceneDiez", buildGameSceneDiez);
  engine.registerScreen("GameSceneDuelo", buildGameSceneDuelo);
  engine.registerScreen("GameSceneLlamada", buildGameSceneLlamada);
  engine.registerScreen("GameSceneCalculadora", buildGameSceneCalculadora);
  engine.registerScreen("GameSceneReto", buildGameSceneReto);
  engine.registerScreen("FinishScene", buildFinishScene);
  engine.registerTemplate("CanvasToast", buildCanvasToast);
  engine.registerTemplate("CoinEffect", buildFlyingCoin);
  ads::registerParts(engine);
}
