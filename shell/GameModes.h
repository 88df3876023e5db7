#pragma once
#include <string>
#include <utility>
#include <vector>

// The six game modes in one table. The router, the finish screen, the game
// services, the question data and the main screen read a mode's facts here
// instead of switching on its number.
//
// A mode uses it by its number: `GameModes::find(GamePref::getGameMode())`
// answers the row, or nullptr for a number outside 1..6 (each reader then
// does what it does for an unknown mode: the router opens "GameSceneDiez",
// game services send nothing).
struct GameModeInfo {
  int number;
  std::string firstScreen;  // what starting the mode opens
  std::string gameScreen;   // the screen the game is played on
  std::string leaderboard;  // GPSID constant name
  // GPSID constant names with the count of right answers that unlocks them;
  // a count of 0 is the achievement for finishing the mode.
  std::vector<std::pair<int, std::string>> achievements;
  bool singleAnswerBank;     // plays the "SOLA_" question family
  bool interstitialAtStart;  // asks for an interstitial when started
  std::string picture;       // the mode's picture (main and finish screens)
  std::string titleTag;      // translation tag of the mode's name
};

class GameModes {
 public:
  static const std::vector<GameModeInfo>& all();
  static const GameModeInfo* find(int number);
};
