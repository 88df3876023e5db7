#pragma once

namespace platform {
class Engine;
}

// Registers every screen and template of the game with the engine.
void registerScreens(platform::Engine& engine);

// The one reset point of the game's process-wide statics: each back to how a
// fresh process has it, so that one run (a test) leaves nothing to the next.
void resetProcessStatics();
