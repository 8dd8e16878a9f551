#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 16: the pick-up stop opens only when the intro ends; its passengers
// are waiting there from the start, and the traffic starts with the drive.
class LevelCareer16 : public CareerLevelScript {
public:
    LevelCareer16();
};

}  // namespace game
