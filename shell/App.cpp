#include "shell/App.h"

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "shell/AppParams.h"
#include "shell/GamePref.h"
#include "shell/SaveNotice.h"
#include "shell/Logs.h"

bool App::adsFreeBuild() { return AppParams::adsFreeBuild(); }

bool App::isFirstCoins() {
  // Only the default (absent or 0) means not given yet: any other value,
  // of any type, was written by an earlier run that gave the coins.
  auto& prefs = platform::Engine::current().prefs();
  return !prefs.hasKey(AppParams::firtsTimeCoins) || prefs.getInt(AppParams::firtsTimeCoins, 1) == 0;
}

void App::saveFirstCoins(bool firtsCoins) {
  platform::Engine::current().prefs().setInt(AppParams::firtsTimeCoins, firtsCoins ? 1 : 0);
}

void App::awake() {
  // Only a build without advertising switches it off for good; a run told
  // so on the command line plays without it and stores nothing.
  if (isAdsFree && !platform::Engine::current().app().replacedForRun("adsFree")) Admob::setIsAdmob(false);
  Logs::isDebug() = isDebugVorla;
  if (!Idioma::isSavedIdioma()) Idioma::saveIdioma(Idioma::SPANISH);
  SaveNotice::ensure();
}
