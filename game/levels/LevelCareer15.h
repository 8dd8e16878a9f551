#pragma once
#include "game/levels/SpeedLimitLevel.h"

namespace game {

// Level 15: the drive under a speed limit; completing it earns the third star.
class LevelCareer15 : public SpeedLimitLevel {
public:
    LevelCareer15();
};

}  // namespace game
