#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 2: the waiting passengers appear when the intro ends.
class LevelCareer02 : public CareerLevelScript {
public:
    LevelCareer02();
};

}  // namespace game
