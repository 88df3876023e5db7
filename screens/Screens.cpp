/*
 * Gives the engine a builder for each fixed screen and template, then fills the mode table, which
 * registers the modes' own screens.
 */
#include "screens/Screens.h"

#include "platform/Engine.h"
#include "screens/AdsParts.h"
#include "screens/ScreenBuilders.h"
#include "shell/GameModes.h"

void registerScreens(platform::Engine& engine) {
  engine.registerScreen("MainScene", buildMainScene);
  engine.registerScreen("SelectTemaScene", buildSelectTemaScene);
  engine.registerScreen("FinishScene", buildFinishScene);
  // Each mode brings its game screen.
  GameModes::install({});
  // The table was emptied just before, so registering again leaves no duplicate rows.
  for (GameModeInfo& mode : gameModeTable()) GameModes::add(std::move(mode));
  engine.registerTemplate("CanvasToast", buildCanvasToast);
  engine.registerTemplate("CoinEffect", buildFlyingCoin);
  ads::registerParts(engine);
}
