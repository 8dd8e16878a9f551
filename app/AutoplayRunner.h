#pragma once
#include <cstdint>
#include <ostream>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

// --autoplay without a window: with the gameplay scene in (the chosen mode,
// level and vehicle), plays it through the AutoPlayer at fixed steps, as fast
// as the machine allows, and prints one JSON line per level; with --level all
// it goes on through the complete panel's next button until the mode's last
// level or the first level not completed. Returns the exit code: 0 when every
// level played was completed. A last line sums the run up:
// {"summary":{"levels","completed","game_s","wall_s","speed"}}, speed being
// the game seconds played per wall second.
int RunAutoplay(engine::Engine& eng, const CommandLine& cl, std::ostream& out);

// Each autoplayed level starts from a random state of its own, drawn from the
// run's seed (`--seed`) and the level's number, not from what earlier levels drew: a
// level plays the same alone as in the middle of a run. Called as the level is
// asked for (before its scene loads).
void SeedAutoplayLevel(engine::Engine& eng, uint32_t runSeed, int level);

}  // namespace app
