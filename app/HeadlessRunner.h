#pragma once
#include <ostream>

#include "app/CommandLine.h"

namespace app {

// Plays the game without a window: splash (saved progress made ready), menu,
// then the gameplay scene in each chosen mode for a few seconds, printing what
// it did. Returns the exit code: 0 when every mode built its scene.
int RunHeadless(const CommandLine& cl, std::ostream& out);

}  // namespace app
