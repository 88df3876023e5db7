#pragma once

namespace platform {
class Engine;
}

// Registers every screen and template of the game with the engine.
void registerScreens(platform::Engine& engine);
