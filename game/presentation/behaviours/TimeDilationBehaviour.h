#pragma once

namespace game {

// Data of a time clip of the cut-scene timeline: the time scale it applies.
struct TimeDilationBehaviour {
    float timeScale = 1;
};

}  // namespace game
