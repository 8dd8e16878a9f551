#pragma once
#include "game/levels/SpeedLimitLevel.h"

namespace game {

// Level 30: the speed limit of level 15 on a drive through check points (the
// stops open after the last check point of each leg). Going over the limit
// fails at once; a check point missed fails at the drop; completing it earns
// the third star.
class LevelCareer30 : public SpeedLimitLevel {
public:
    LevelCareer30();
};

}  // namespace game
