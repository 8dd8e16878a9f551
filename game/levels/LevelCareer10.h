#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 10: as level 5 (the stop opens once the passengers are there, traffic from the intro's
// end).
class LevelCareer10 : public CareerLevelScript {
public:
    LevelCareer10();
};

}  // namespace game
