/*
 * Reads and writes game progress and the advertising switch in the preference store. Points and
 * best score are keyed by current mode and language, the level by language alone, so the mode must
 * be saved before its scores are touched.
 */
#include "shell/GamePref.h"

#include "language/Idioma.h"
#include "platform/Engine.h"
#include "shell/AppParams.h"

namespace {
platform::PreferenceStore& prefs() { return platform::Engine::current().prefs(); }
}  // namespace

int GamePref::getGameMode() { return prefs().getInt("game_mode", 0); }
void GamePref::saveGameMode(int gamemode) { prefs().setInt("game_mode", gamemode); }

std::string GamePref::pointsKey() { return "POINTS_TEMA_GAME" + std::to_string(getGameMode()) + Idioma::getIdioma(); }
std::string GamePref::nivellKey() { return "NIVELL_GAME" + Idioma::getIdioma(); }
std::string GamePref::bestScoreKey() {
  int mode = getGameMode();
  // The mode is added, not joined as text: mode 3 gives "6" plus the language. Another formula
  // would lose sight of stored scores.
  return std::to_string(mode + mode) + Idioma::getIdioma();
}

int GamePref::getPoints() { return prefs().getInt(pointsKey(), 0); }
void GamePref::savePoints(int points) {
  // Compared before the write, which would hide the difference. A missing key counts as a change
  // even for 0 points.
  bool changed = !prefs().hasKey(pointsKey()) || getPoints() != points;
  prefs().setInt(pointsKey(), points);
  if (changed) prefs().syncSoon();  // the score on screen
}
int GamePref::getNivell() { return prefs().getInt(nivellKey(), 1); }
void GamePref::saveNivell(int nivell) { prefs().setInt(nivellKey(), nivell); }
int GamePref::getBestScore() { return prefs().getInt(bestScoreKey(), 0); }
void GamePref::saveBestScore(int score) {
  // An equal or lower score writes nothing, so the stored best never drops here.
  if (score <= getBestScore()) return;
  prefs().setInt(bestScoreKey(), score);
  prefs().syncSoon();
}

int GamePref::getCorrectes() { return prefs().getInt("sabio_correctes", 0); }
void GamePref::saveCorrectes(int n) { prefs().setInt("sabio_correctes", n); }

void Admob::setIsAdmob(bool isAdmob) { prefs().setInt("isAdmob", isAdmob ? 1 : 0); }
// An ads-free build shows none on any screen, also before the main screen
// has stored the switch.
bool Admob::isAdmob() { return prefs().getInt("isAdmob", 1) == 1 && !AppParams::adsFreeBuild(); }
