#pragma once
#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"

namespace game {

class EngineStarter;

// Level 21: a car chases the loaded bus to the drop and rams it. The bus
// starts with `totalDamageTakes` tenths of health; once the player has read
// the objective every ram takes one, and the ram that takes the last fails
// the level (vehicle damaged). Reaching the drop wins with a celebration.
class LevelCareer21 : public CareerLevelScript {
public:
    engine::Ref<game::EngineStarter> EngineStarter;
    engine::Ref<engine::GameObject> GangsterBike;  // the chasing car, off until the intro ends
    int totalDamageTakes = 10;

    LevelCareer21();

    // Rams count from now on.
    void AllowDamageIntake();
    void OnLevelComplete() override;
    void OnLevelFail() override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnIntroEnded() override;
};

}  // namespace game
