#pragma once
#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Plays the game in a window: the splash scene first, then wherever the
// game's own scenes lead, one engine frame per drawn frame on real time.
// With --screenshot it writes a PNG of the window at the asked moment and
// ends. Prints the scenes as they open. Returns the exit code.
int RunWindow(const CommandLine& cl, std::ostream& out);

}  // namespace app
