#include "services/PlayGames.h"

#include "language/Idioma.h"
#include "shell/GameModes.h"
#include "platform/Button.h"
#include "platform/Element.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/sdk/GameServices.h"
#include "services/GPSID.h"
#include "shell/GamePref.h"

using platform::sdk::GameServicesClient;
using platform::sdk::LocalGameServices;

namespace {

// The local client's overlays show names in the current language.
void describe(LocalGameServices& local) {
  LocalGameServices::Catalogue c;
  for (const auto& mode : GameModes::all()) {
    c.leaderboards.push_back({GPSID::byName(mode.leaderboard), Idioma::getText(mode.leaderboard)});
    for (const auto& [count, name] : mode.achievements) c.achievements.push_back({GPSID::byName(name), Idioma::getText(name)});
  }
  c.leaderboardsTitle = Idioma::getText("leaderboards");
  c.achievementsTitle = Idioma::getText("achievements");
  c.lockedText = Idioma::getText("achievement_locked");
  c.closeText = Idioma::getText("aceptar");
  c.showDate = [](const std::string& date) { return Idioma::formatDate(date); };
  local.setCatalogue(std::move(c));
}

platform::PreferenceStore& prefs() { return platform::Engine::current().prefs(); }

struct SignIn {
  platform::Ref<platform::Element> panelSignInStatic;
  platform::Ref<platform::Element> buttonsIsSignInStatic;
  GameServicesClient* client = nullptr;
};
SignIn& shared() { return platform::Engine::current().state().get<SignIn>(); }
}  // namespace

platform::Ref<platform::Element>& PlayGames::panelSignInStatic() { return shared().panelSignInStatic; }
platform::Ref<platform::Element>& PlayGames::buttonsIsSignInStatic() { return shared().buttonsIsSignInStatic; }
void PlayGames::setClient(GameServicesClient* c) { shared().client = c; }

GameServicesClient& PlayGames::client() {
  GameServicesClient* set = shared().client;
  return set ? *set : LocalGameServices::instance();
}

namespace {
// Before the local client draws one of its screens: names in the current language.
GameServicesClient& screensClient() {
  GameServicesClient& c = PlayGames::client();
  if (auto* local = dynamic_cast<LocalGameServices*>(&c)) describe(*local);
  return c;
}
}  // namespace

void PlayGames::reportScore(int points, const std::string& id) {
  client().reportScore(static_cast<int64_t>(points), platform::text::trim(id), nullptr);
}

void PlayGames::unlockArchievement(const std::string& id) {
  client().reportProgress(platform::text::trim(id), 100.0, nullptr);
}

void PlayGames::showLeaderBoard(const std::string& id) {
  if (client().isAuthenticated()) screensClient().showLeaderboard(platform::text::trim(id));
  else InicioSesionGooglePlayStatic();
}

void PlayGames::reportScore(int poins) {
  if (const GameModeInfo* mode = GameModes::find(GamePref::getGameMode()))
    reportScore(poins, GPSID::byName(mode->leaderboard));
}

void PlayGames::unlockArchievement(int correctes) {
  const GameModeInfo* mode = GameModes::find(GamePref::getGameMode());
  if (!mode) return;
  // Every reached threshold, lowest first; 0 is the one for finishing the mode.
  for (const auto& [count, name] : mode->achievements)
    if (correctes >= count) unlockArchievement(GPSID::byName(name));
}

void PlayGames::showLeaderBoardGameMode() {
  if (const GameModeInfo* mode = GameModes::find(GamePref::getGameMode()))
    showLeaderBoard(GPSID::byName(mode->leaderboard));
}

void PlayGames::showLeaderBoardStatic() {
  bool signedIn = client().isAuthenticated();
  platform::Log::info(signedIn ? "True" : "False");
  if (signedIn) screensClient().showLeaderboards();
  else InicioSesionGooglePlayStatic();
}

void PlayGames::showArchivementsStatic() {
  bool signedIn = client().isAuthenticated();
  platform::Log::info(signedIn ? "True" : "False");
  if (signedIn) screensClient().showAchievements();
  else InicioSesionGooglePlayStatic();
}

void PlayGames::InicioSesionGooglePlayStatic() { signIn(false); }

void PlayGames::signIn(bool automatic) {
  client().authenticate([automatic](bool ok) {
    // The panel of the most recent component; a closed screen leaves only the stored value.
    if (ok) {
      if (auto* p = panelSignInStatic().get()) p->setActive(true);
      if (auto* b = buttonsIsSignInStatic().get()) b->setActive(false);
      setAutomaticSignIN(false);
    } else {
      if (auto* p = panelSignInStatic().get()) p->setActive(false);
      if (auto* b = buttonsIsSignInStatic().get()) b->setActive(true);
      // Only an automatic attempt that did not succeed stops the next ones.
      if (automatic) setAutomaticSignIN(true);
    }
  });
}

void PlayGames::setAutomaticSignIN(bool automatic) { prefs().setInt("automaticSignIN", automatic ? 1 : 0); }

bool PlayGames::automaticSignIN() {
  if (isFirtstTimeAutomatic()) {
    saveFirstTime(true);
    return true;
  }
  return prefs().getInt("automaticSignIN", 0) == 0;
}

void PlayGames::saveFirstTime(bool firtsTime) { prefs().setInt("isFirtstTimeAutomatic", firtsTime ? 1 : 0); }
bool PlayGames::isFirtstTimeAutomatic() { return prefs().getInt("isFirtstTimeAutomatic", 0) == 0; }

void PlayGames::awake() {
  // A player signed in on an earlier screen sees the signed-in panel from the
  // first frame, not a "Sign in" button that flashes away.
  bool signedIn = client().isAuthenticated();
  if (panelIsSignIn) panelIsSignIn->setActive(signedIn);
  if (buttonSignIn) buttonSignIn->setActive(!signedIn);
  panelSignInStatic().reset(panelIsSignIn);
  buttonsIsSignInStatic().reset(buttonSignIn);
  client().activate(false);
}

void PlayGames::start() {
  // The stored state follows the answer, never the question: a screen left
  // or a game quit before the answer arrives changes nothing.
  if (automaticSignIN()) signIn(true);
}
