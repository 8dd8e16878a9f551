#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 5: as level 4, with the traffic starting only when the intro ends.
class LevelCareer05 : public CareerLevelScript {
public:
    LevelCareer05();
};

}  // namespace game
