/*
 * Keeps the mode table in the live engine's state, so each engine has its own rows.
 */
#include "shell/GameModes.h"

#include "platform/Engine.h"

namespace {
struct ModeTable {
  std::vector<GameModeInfo> modes;
};
std::vector<GameModeInfo>& table() { return platform::Engine::current().state().get<ModeTable>().modes; }
}  // namespace

const std::vector<GameModeInfo>& GameModes::all() { return table(); }

const GameModeInfo* GameModes::find(int number) {
  // The first row with the number wins. The pointer goes stale once add() or install() changes the
  // table.
  for (const auto& m : all())
    if (m.number == number) return &m;
  return nullptr;
}

void GameModes::install(std::vector<GameModeInfo> modes) { table() = std::move(modes); }

void GameModes::add(GameModeInfo mode) {
  // Registered before the row is moved away below.
  if (mode.buildGameScreen) platform::Engine::current().registerScreen(mode.gameScreen, mode.buildGameScreen);
  table().push_back(std::move(mode));
}
