/*
 * Looks up game-services identifiers in the build configuration. Each named getter passes a fixed
 * name to byName(), which adds the section prefix and asks AppParams::config(); nothing is cached,
 * so each call reads the configuration again. PlayGames takes the other way in, calling byName()
 * with the names held in the game mode table.
 */
#include "services/GPSID.h"

#include "shell/AppParams.h"

// For "leaderboard_duelo" the key becomes "gameServices.leaderboard_duelo". With no engine
// running, config() answers an empty string and so does this.
std::string GPSID::byName(const std::string& name) { return AppParams::config("gameServices." + name); }

std::string GPSID::leaderboard_sabio() { return byName("leaderboard_sabio"); }
std::string GPSID::leaderboard_10_preguntas() { return byName("leaderboard_10_preguntas"); }
std::string GPSID::leaderboard_duelo() { return byName("leaderboard_duelo"); }
std::string GPSID::leaderboard_llamada() { return byName("leaderboard_llamada"); }
std::string GPSID::leaderboard_calculadora() { return byName("leaderboard_calculadora"); }
std::string GPSID::leaderboard_reto() { return byName("leaderboard_reto"); }
// The string forms the key, so its spelling, double underscore included, must match the
// configuration entry.
std::string GPSID::achievement_sabio__5_correctas() { return byName("achievement_sabio__5_correctas"); }
std::string GPSID::achievement_sabio__10_correctas() { return byName("achievement_sabio__10_correctas"); }
std::string GPSID::achievement_sabio__15_correctas() { return byName("achievement_sabio__15_correctas"); }
std::string GPSID::achievement_10_preguntas__3_correctas() { return byName("achievement_10_preguntas__3_correctas"); }
std::string GPSID::achievement_10_preguntas__5_correctas() { return byName("achievement_10_preguntas__5_correctas"); }
std::string GPSID::achievement_10_preguntas__8_correctas() { return byName("achievement_10_preguntas__8_correctas"); }
std::string GPSID::achievement_10_preguntas__10_correctas() { return byName("achievement_10_preguntas__10_correctas"); }
std::string GPSID::achievement_supera_duelo() { return byName("achievement_supera_duelo"); }
std::string GPSID::achievement_supera_llamada() { return byName("achievement_supera_llamada"); }
std::string GPSID::achievement_supera_calculadora() { return byName("achievement_supera_calculadora"); }
std::string GPSID::achievement_supera_reto() { return byName("achievement_supera_reto"); }
