#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 4: the passengers appear when the intro ends, and the pick-up
// trigger waits for them.
class LevelCareer04 : public CareerLevelScript {
public:
    LevelCareer04();
};

}  // namespace game
