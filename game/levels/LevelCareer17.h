#pragma once
#include "game/levels/CheckPostPoliceLevel.h"

namespace game {

// Level 17: through a police check post with its inspection; the hit
// counter shows from the start and the police end the level at the limit.
class LevelCareer17 : public CheckPostPoliceLevel {
public:
    LevelCareer17();

    void DisableAllCheckPostGuards();

protected:
    void OnFailAnimStart() override { DisableAllCheckPostGuards(); }
};

}  // namespace game
