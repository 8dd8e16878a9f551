#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 1: the plain level; completing it earns achievement 0.
class LevelCareer01 : public CareerLevelScript {
public:
    LevelCareer01();
};

}  // namespace game
