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
  engine.registerScreen("GameSceneLlamada", [](platform::Element& r) { buildPlaceholder(r, "GameSceneLlamada", 4); });
  engine.registerScreen("GameSceneCalculadora", buildGameSceneCalculadora);
  engine.registerScreen("GameSceneReto", [](platform::Element& r) { buildPlaceholder(r, "GameSceneReto", 6); });
  engine.registerScreen("FinishScene", buildFinishScene);
  engine.registerTemplate("CanvasToast", buildCanvasToast);
  engine.registerTemplate("CoinEffect", buildFlyingCoin);
  ads::registerParts(engine);
}
