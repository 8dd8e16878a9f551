#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 29: as level 24, on a longer way with check points before the pick-up
// as well.
class LevelCareer29 : public CareerLevelScript {
public:
    LevelCareer29();
};

}  // namespace game
