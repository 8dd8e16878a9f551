#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 13: as level 5 (the stop opens once the passengers are there, traffic from the intro's
// end).
class LevelCareer13 : public CareerLevelScript {
public:
    LevelCareer13();
};

}  // namespace game
