#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 3: the plain level; completing it earns achievement 3.
class LevelCareer03 : public CareerLevelScript {
public:
    LevelCareer03();
};

}  // namespace game
