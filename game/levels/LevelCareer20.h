#pragma once
#include "game/levels/RaceLevel.h"

namespace game {

// Level 20: a race against one opponent on the outer road.
class LevelCareer20 : public RaceLevel {
public:
    LevelCareer20();

    // Called by the finish: the race is won once every check point is taken.
    void SetRaceWon();

protected:
    void RegisterOn(VehicleTrigger& trigger) override;
};

}  // namespace game
