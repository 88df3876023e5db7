#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {
class Button;
class Element;
namespace sdk {
class GameServicesClient;
}
}  // namespace platform

// Sign-in panel, leaderboards and achievements over the game-services client.
// Its screen wires the buttons to the operations below.
class PlayGames : public platform::Component {
 public:
  platform::Element* panelIsSignIn = nullptr;
  platform::Element* buttonSignIn = nullptr;

  // The sign-in panel and button of the screen showing (engine's game state).
  static platform::Ref<platform::Element>& panelSignInStatic();
  static platform::Ref<platform::Element>& buttonsIsSignInStatic();

  static void reportScore(int poins);
  static void unlockArchievement(int correctes);
  static void showLeaderBoardGameMode();
  static void showLeaderBoardStatic();
  static void showArchivementsStatic();
  static void InicioSesionGooglePlayStatic();
  static void setAutomaticSignIN(bool automaticSignIN);
  static bool automaticSignIN();
  static void saveFirstTime(bool firtsTime);
  static bool isFirtstTimeAutomatic();

  // The client in use (the desktop's local client unless a test sets one).
  static platform::sdk::GameServicesClient& client();
  static void setClient(platform::sdk::GameServicesClient* c);

  void showLeaderBoard() { showLeaderBoardStatic(); }
  void showArchivements() { showArchivementsStatic(); }

  void awake() override;
  void start() override;

 private:
  static void signIn(bool automatic);
  static void reportScore(int points, const std::string& id);
  static void unlockArchievement(const std::string& id);
  static void showLeaderBoard(const std::string& id);
};
