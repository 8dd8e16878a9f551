#pragma once
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class GameManager;

// Counts the distance the player drives over the game's lifetime in the
// saved "TotalMilesDriven": each time the vehicle is MileDisThreshold away
// (in a straight line) from the last anchor point, one unit is added and the
// anchor moves to the vehicle. Totals of 100, 150 and 200 earn achievements.
class MilesDrivenMeter : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentVehicle;

    engine::Vector3 initialPos;    // the anchor point
    float MileDisThreshold = 100;  // metres from the anchor that count as one unit

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    void FetchVehicle();
    static void CountOneUnit();
};

}  // namespace game
