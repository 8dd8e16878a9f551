#pragma once
#include <vector>

#include "game/levels/RaceLevel.h"

namespace game {

// Level 28: the race against two opponents; the crowd at the start goes
// when the race is won.
class LevelCareer28 : public RaceLevel {
public:
    engine::Ref<engine::GameObject> Opponent_B;
    engine::Ref<engine::GameObject> Opponent_B_EngineSmoke;  // run-time
    engine::Ref<engine::GameObject> HappyPassengers_Start;

    LevelCareer28();

protected:
    std::vector<engine::GameObject*> Opponents() override;
    void RegisterOn(VehicleTrigger& trigger) override;
    void TakeEngineSmoke() override;
    void ShowEngineSmoke() override;
    void BeforeOpponentsSetOff() override;
    void ClearTheStart() override;
};

}  // namespace game
