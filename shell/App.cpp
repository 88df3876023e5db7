#include "shell/App.h"

#include "coins/CoinsHelper.h"
#include "language/Idioma.h"
#include "platform/Engine.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/Logs.h"

bool App::isFirstCoins() { return platform::Engine::current().prefs().getInt(AppParams::firtsTimeCoins, 0) == 0; }

void App::saveFirstCoins(bool firtsCoins) {
  platform::Engine::current().prefs().setInt(AppParams::firtsTimeCoins, firtsCoins ? 1 : 0);
}

void App::awake() {
  if (isAdsFree) Admob::setIsAdmob(false);
  Logs::isDebug = isDebugVorla;
  if (!Idioma::isSavedIdioma()) Idioma::saveIdioma(Idioma::SPANISH);
}

void App::start() {
  // The flag is written before the coins, so a crash in between can never
  // give the gift twice.
  if (isFirstCoins()) {
    saveFirstCoins(true);
    CoinsHelper::upCoins(WELCOME_COINS);
  }
}
