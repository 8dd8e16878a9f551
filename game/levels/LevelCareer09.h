#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 9: as level 5 (the stop opens once the passengers are there, traffic from the intro's end).
class LevelCareer09 : public CareerLevelScript {
public:
    LevelCareer09();
};

}  // namespace game
