#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 24: the first check-point drive: the stops' triggers wait for the
// template's check points, and a drop with one missing fails.
class LevelCareer24 : public CareerLevelScript {
public:
    LevelCareer24();
};

}  // namespace game
