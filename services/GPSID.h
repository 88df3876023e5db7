/*
 * Offers the identifiers in two ways: a getter for each fixed name, and byName() for a name known
 * only at run time, as when PlayGames reads it from the current game mode. The class holds no
 * state.
 */
#pragma once
#include <string>

// Leaderboard and achievement identifiers of the game-services project,
// read from the build configuration ("gameServices" section).
class GPSID {
 public:
  // The getters return strings by value, so a result stays valid after the engine is gone.
  static std::string leaderboard_sabio();
  static std::string leaderboard_10_preguntas();
  static std::string leaderboard_duelo();
  static std::string leaderboard_llamada();
  static std::string leaderboard_calculadora();
  static std::string leaderboard_reto();
  static std::string achievement_sabio__5_correctas();
  static std::string achievement_sabio__10_correctas();
  static std::string achievement_sabio__15_correctas();
  static std::string achievement_10_preguntas__3_correctas();
  static std::string achievement_10_preguntas__5_correctas();
  static std::string achievement_10_preguntas__8_correctas();
  static std::string achievement_10_preguntas__10_correctas();
  static std::string achievement_supera_duelo();
  static std::string achievement_supera_llamada();
  static std::string achievement_supera_calculadora();
  static std::string achievement_supera_reto();

  // By constant name, e.g. "leaderboard_duelo".
  static std::string byName(const std::string& name);
};
