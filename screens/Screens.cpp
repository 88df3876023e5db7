/*
 * Ties each screen and template name to the function that builds its element tree, and puts the
 * process-wide statics back to their starting values. Screens are opened by these strings, so a
 * renamed entry must be changed at its callers too: BackButton, for one, goes to "MainScene" by
 * default.
 */
#include "screens/Screens.h"

#include "coins/AdmobSmall.h"
#include "coins/CoinsHelper.h"
#include "coins/FullBanner.h"
#include "language/Idioma.h"
#include "modes/CanvasSelectTema.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/WallClock.h"
#include "questions/DataBaseAccess.h"
#include "screens/AdsParts.h"
#include "screens/ScreenBuilders.h"
#include "shell/Logs.h"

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

// A new process-wide static needs a line here, or its value carries over into the next run.
void resetProcessStatics() {
  FullBanner::resetStatics();
  AdmobSmall::resetStatics();
  CoinsHelper::textCoinsStatic.reset();
  Idioma::clearTable();
  CanvasSelectTema::tema.reset();
  DataBaseAccess::respostes.clear();
  // An App component replaces this with its own isDebugVorla in awake().
  Logs::isDebug = true;
  platform::Label::textScale = 1.0f;
  platform::SoundSource::globalMute = false;
  platform::WallClock::setSource(nullptr);
}
