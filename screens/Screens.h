#pragma once
#include <vector>

#include "shell/GameModes.h"

namespace platform {
class Engine;
}

// Registers every screen and template of the game with the engine.
void registerScreens(platform::Engine& engine);

// The game's own modes, one row each (screens/GameModeTable.cpp).
std::vector<GameModeInfo> gameModeTable();
