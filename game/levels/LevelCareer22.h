#pragma once
#include "game/levels/CheckPostPoliceLevel.h"

namespace game {

// Level 22: check points with a police check post among them; the hit
// counter shows from the first hit, and the police end the level at the
// limit. No traffic. Levels 26 and 27 run as this one on rows of their own.
class LevelCareer22 : public CheckPostPoliceLevel {
public:
    LevelCareer22();

    void DisableGuards();

protected:
    explicit LevelCareer22(const LevelRow& row) : CheckPostPoliceLevel(row) {}
    void OnFailAnimStart() override { DisableGuards(); }
};

}  // namespace game
