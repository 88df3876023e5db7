#pragma once
#include <ostream>

namespace platform {
class Engine;
}

// Prints the path of every shown element of the current screen (and of the
// survivors), marking buttons and fields and quoting label texts, for people
// who write --script files or drive the game from other tools.
void printElementPaths(const platform::Engine& engine, std::ostream& out);
