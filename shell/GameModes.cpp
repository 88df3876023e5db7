/*
 * Keeps one row of facts per mode and looks rows up by number. The table is built on the first
 * call of all() and lives until the program ends, so the pointers that find() hands out stay valid
 * and are not the caller's to free.
 */
#include "shell/GameModes.h"

const std::vector<GameModeInfo>& GameModes::all() {
  // Values are matched to the fields of GameModeInfo by position: swapping the two neighbouring
  // bools would still compile.
  static const std::vector<GameModeInfo> modes = {
      {1, "GameSceneSabio", "GameSceneSabio", "leaderboard_sabio",
       {{5, "achievement_sabio__5_correctas"},
        {10, "achievement_sabio__10_correctas"},
        {15, "achievement_sabio__15_correctas"}},
       false, false, "mode1.svg", "modo_sabio"},
      {2, "SelectTemaScene", "GameSceneDiez", "leaderboard_10_preguntas",
       {{3, "achievement_10_preguntas__3_correctas"},
        {5, "achievement_10_preguntas__5_correctas"},
        {8, "achievement_10_preguntas__8_correctas"},
        {10, "achievement_10_preguntas__10_correctas"}},
       false, true, "mode2.svg", "modo_10_preguntas"},
      {3, "GameSceneDuelo", "GameSceneDuelo", "leaderboard_duelo", {{0, "achievement_supera_duelo"}}, false, false,
       "mode3.svg", "modo_duelo"},
      {4, "GameSceneLlamada", "GameSceneLlamada", "leaderboard_llamada", {{0, "achievement_supera_llamada"}}, true,
       false, "mode4.svg", "modo_llamada"},
      {5, "GameSceneCalculadora", "GameSceneCalculadora", "leaderboard_calculadora",
       {{0, "achievement_supera_calculadora"}}, false, false, "mode5.svg", "modo_calculadora"},
      {6, "GameSceneReto", "GameSceneReto", "leaderboard_reto", {{0, "achievement_supera_reto"}}, true, false,
       "mode6.svg", "modo_reto"},
  };
  return modes;
}

const GameModeInfo* GameModes::find(int number) {
  // Compares the stored number, not the row's position: find(2) gives the "SelectTemaScene" row,
  // find(0) runs through and gives nullptr.
  for (const auto& m : all())
    if (m.number == number) return &m;
  return nullptr;
}
