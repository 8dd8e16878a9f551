#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 11: as level 5 (the stop opens once the passengers are there, traffic from the intro's
// end).
class LevelCareer11 : public CareerLevelScript {
public:
    LevelCareer11();
};

}  // namespace game
