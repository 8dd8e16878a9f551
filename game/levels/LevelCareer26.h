#pragma once
#include "game/levels/LevelCareer22.h"

namespace game {

// Level 26: as level 22 (check points, the police at a check post, the hit
// counter from the first hit), in traffic from the start.
class LevelCareer26 : public LevelCareer22 {
public:
    LevelCareer26();
};

}  // namespace game
