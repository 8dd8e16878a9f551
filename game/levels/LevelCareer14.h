#pragma once
#include "game/levels/CareerLevelScript.h"

namespace game {

// Level 14: hurdles stand along the way and the HUD counts the hits; the
// hit that reaches `totalHitsAllowed` fails the level. No traffic.
class LevelCareer14 : public CareerLevelScript {
public:
    LevelCareer14();
};

}  // namespace game
