#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"

namespace platform {
class Element;
}

// One game mode, whole: everything the router, the main and finish screens,
// the game services, the house advertisements and the question data need to
// know of it. A new mode is one row of the table (screens/GameModeTable.cpp)
// plus its mode file (modes/) and its screen file (screens/).
struct GameModeInfo {
  int number;
  std::string firstScreen;  // what starting the mode opens
  std::string gameScreen;   // the screen the game is played on
  std::function<void(platform::Element& root)> buildGameScreen;
  std::string leaderboard;  // GPSID constant name
  // GPSID constant names with the count of right answers that unlocks them;
  // a count of 0 is the achievement for finishing the mode.
  std::vector<std::pair<int, std::string>> achievements;
  bool singleAnswerBank = false;     // plays the "SOLA_" question family
  bool interstitialAtStart = false;  // asks for an interstitial when started
  std::string picture;               // the mode's picture (main and finish screens, house ads)
  std::string titleTag;              // translation tag of the mode's name ("descripcion_" + it: what it is)
  platform::Color color;             // its button and house advertisement
};

// The modes of the live engine, in the order the main screen shows them.
//
// A mode is found by its number: `GameModes::find(GamePref::getGameMode())`
// answers the row, or nullptr for a number the table does not hold (each
// reader then does what it does for an unknown mode: the router opens
// "GameSceneDiez", game services send nothing).
class GameModes {
 public:
  static const std::vector<GameModeInfo>& all();
  static const GameModeInfo* find(int number);
  // Puts a table in place for the live engine (registerScreens does, with
  // the game's own rows); the screens are registered by whoever builds them.
  static void install(std::vector<GameModeInfo> modes);
  // One more row, its game screen registered with the live engine.
  static void add(GameModeInfo mode);
};
