// The game's modes, one row each: a new mode is a row here plus its mode
// file (modes/) and its screen file (screens/).
#include "screens/Screens.h"
#include "shell/GameModes.h"
#include "ui/Kit.h"

// The table needs no more than the addresses of these builders, so they are declared here and
// joined to their definitions by the linker. A new row needs its own declaration in this list,
// with the same signature.
void buildGameSceneSabio(platform::Element& root);
void buildGameSceneDiez(platform::Element& root);
void buildGameSceneDuelo(platform::Element& root);
void buildGameSceneLlamada(platform::Element& root);
void buildGameSceneCalculadora(platform::Element& root);
void buildGameSceneReto(platform::Element& root);

// Each call builds a new vector and returns it by value, so a caller may change its copy without
// affecting another. A pointer or reference to a row is valid no longer than the vector it came
// from.
std::vector<GameModeInfo> gameModeTable() {
  namespace palette = kit::palette;
  // The named fields must stay in the order in which GameModeInfo declares them, or the row does
  // not compile; a field left out keeps its default, as interstitialAtStart does in all rows but
  // mode 2. That mode is also the one whose firstScreen differs from its gameScreen, since it
  // passes through SelectTemaScene. Achievements pair a number with an identifier: modes 1 and 2
  // list rising numbers, such as 5, 10 and 15, and the others a single entry with 0.
  return {
      {.number = 1, .firstScreen = "GameSceneSabio", .gameScreen = "GameSceneSabio",
       .buildGameScreen = buildGameSceneSabio, .leaderboard = "leaderboard_sabio",
       .achievements = {{5, "achievement_sabio__5_correctas"},
                        {10, "achievement_sabio__10_correctas"},
                        {15, "achievement_sabio__15_correctas"}},
       .picture = "mode1.svg", .titleTag = "modo_sabio", .color = palette::violet},
      {.number = 2, .firstScreen = "SelectTemaScene", .gameScreen = "GameSceneDiez",
       .buildGameScreen = buildGameSceneDiez, .leaderboard = "leaderboard_10_preguntas",
       .achievements = {{3, "achievement_10_preguntas__3_correctas"},
                        {5, "achievement_10_preguntas__5_correctas"},
                        {8, "achievement_10_preguntas__8_correctas"},
                        {10, "achievement_10_preguntas__10_correctas"}},
       .interstitialAtStart = true, .picture = "mode2.svg", .titleTag = "modo_10_preguntas",
       .color = palette::blue},
      {.number = 3, .firstScreen = "GameSceneDuelo", .gameScreen = "GameSceneDuelo",
       .buildGameScreen = buildGameSceneDuelo, .leaderboard = "leaderboard_duelo",
       .achievements = {{0, "achievement_supera_duelo"}}, .picture = "mode3.svg", .titleTag = "modo_duelo",
       .color = palette::orange},
      {.number = 4, .firstScreen = "GameSceneLlamada", .gameScreen = "GameSceneLlamada",
       .buildGameScreen = buildGameSceneLlamada, .leaderboard = "leaderboard_llamada",
       .achievements = {{0, "achievement_supera_llamada"}}, .singleAnswerBank = true, .picture = "mode4.svg",
       .titleTag = "modo_llamada", .color = palette::green},
      {.number = 5, .firstScreen = "GameSceneCalculadora", .gameScreen = "GameSceneCalculadora",
       .buildGameScreen = buildGameSceneCalculadora, .leaderboard = "leaderboard_calculadora",
       .achievements = {{0, "achievement_supera_calculadora"}}, .picture = "mode5.svg",
       .titleTag = "modo_calculadora", .color = palette::pink},
      {.number = 6, .firstScreen = "GameSceneReto", .gameScreen = "GameSceneReto",
       .buildGameScreen = buildGameSceneReto, .leaderboard = "leaderboard_reto",
       .achievements = {{0, "achievement_supera_reto"}}, .singleAnswerBank = true, .picture = "mode6.svg",
       .titleTag = "modo_reto", .color = palette::amber},
  };
}
