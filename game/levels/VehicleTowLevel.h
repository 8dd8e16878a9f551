#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/levels/CareerLevelScript.h"
#include "packages/movers/AutoMoveAndRotate.h"

namespace engine {
class GameObject;
}
namespace packages {
class VehicleController;
}

namespace game {

class ActivateRandomExcluding;

// The tow levels: the bus drives to a broken-down vehicle, is hitched to it
// (a hook-up cut-scene while the bus is hidden), tows it to the mechanic's
// garage at reduced speed on a full tank with the pumps shut, and watches it
// being repaired there before the complete panel. No stops, no passengers.
// A level gives its row and where the way to the garage opens: a finish
// trigger, or check points with the finish among them.
class VehicleTowLevel : public CareerLevelScript {
public:
    engine::Ref<packages::VehicleController> VehicleController;  // the player's, run-time
    engine::Ref<engine::GameObject> TowTrigger;                  // at the broken-down vehicle
    engine::Ref<engine::GameObject> VehicleTowAnim;              // the hook-up cut-scene
    engine::Ref<engine::GameObject> VehicleTuneAnim;             // the repair cut-scene at the end
    engine::Ref<engine::GameObject> TuneVehiclesParent;  // repaired models, one per model index
    // The broken-down group's draw of one model that is not the player's.
    engine::Ref<game::ActivateRandomExcluding> RandomEx;
    float SpeedFactor = 10;  // km/h added to half the top speed while towing
    engine::Ref<engine::GameObject> FaultedVehicle;
    // Child number VehicleID: where the player's model stands hitched.
    engine::Ref<engine::GameObject> VehiclePositionsParent;
    std::vector<engine::Ref<packages::AutoMoveAndRotate>> AllAITires;      // the towed wheels
    engine::Ref<engine::GameObject> TowedVehicleMeshParent, TowedVehicle;  // from the orchestrator
    engine::Ref<engine::GameObject> MechGarage_Interior, MechGarage_Door;
    int currentTowVehicleIndex = -1;
    bool AllowTireRotation = false;
    int RB_constraints = 0;

    ~VehicleTowLevel() override = 0;

    void OnTrigger_VehicleTow();
    void OnVehicleTowComplete();
    engine::Routine VehicleTowComplete();

    bool towing() const { return AllowTireRotation; }

protected:
    using CareerLevelScript::CareerLevelScript;

    void OnCreated() override;
    void OnStarted() override;
    void LateUpdate() override;
    // The repaired model at the garage, then the repair cut-scene.
    engine::GameObject* FinishDisplay() override;
    engine::GameObject* FinishAnimation() override { return VehicleTuneAnim.Get(); }
    // What opens once the broken-down vehicle is in tow: the finish trigger,
    // or the check points that lead to it.
    virtual engine::GameObject* WayToGarage() = 0;

private:
    void Hitch();
    void WireTheSequence();
    bool hookedUp_ = false;
};

}  // namespace game
