#pragma once
#include <string>

#include "engine/core/Vector3.h"
#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"

namespace engine {
class GameObject;
}

namespace game {

class EngineStarter;

// Level 8: the bus leaves with a faulty engine (capped speed, smoke once the
// engine runs) and must be tuned at the mechanic's garage before the stop
// takes passengers; then a plain pick-up and drop.
class LevelCareer08 : public CareerLevelScript {
public:
    LevelCareer08();

    engine::Ref<game::EngineStarter> EngineStarter;  // from the registry
    // The faulty engine's smoke: a copy of the vehicle's smoke on the
    // vehicle, kept apart from the engine starter's own start-up puff.
    engine::Ref<engine::GameObject> SmokeParticles;
    float MaxFaultySpeed = 35;  // km/h, top speed until the repair
    engine::Vector3 FaultySmokeScale{1.6f, 1.6f, 1.6f};
    engine::Ref<engine::GameObject> PathToGarage, GarageInd, TuningAnim;
    engine::Ref<engine::GameObject> VehiclePosAfterTuning;
    std::string OnTuningCompleteInst;
    engine::Ref<engine::GameObject> MechGarage_Interior, MechGarage_Door;  // from the orchestrator
    float currentVehicleMaxSpeed = 0;  // the vehicle's own top speed, for the repair

    void PutVehicleOnLimit();
    void ActivateFaultyEngineSmoke();
    void RemoveVehicleLimit();
    void HideExtra();
    void OnReachingGarage();
    void DeactivateTuningAnim();
    void OnTuningComplete();
    void TuningComplete();

    // Tuned: the speed is the vehicle's own again and the stop takes passengers.
    bool tuned() const { return tuned_; }

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    bool inGarage_ = false;
    bool tuned_ = false;
};

}  // namespace game
