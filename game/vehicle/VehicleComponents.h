#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "packages/movers/AutoMoveAndRotate.h"

namespace engine {
class GameObject;
}

namespace game {

// Per-vehicle references that the level scripts, stops, fuel and cut-scenes
// read off the player's vehicle: smoke, the fuel-tank opening, the police
// alert, camera targets, where the park-finish particles go, the tow anchor
// offsets and the wheel rotators used while a path mover drives the vehicle.
class VehicleComponents : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef StartSmokeParticles;  // shown while the engine starts
    engine::Ref<engine::ParticleSystem> SmokeParticles;
    ObjectRef FuelTankOpening;
    ObjectRef PoliceAlertObject;
    ObjectRef PoliceManCamTarget, FailCamTarget, ParkFinishParticlePos;
    float TowAnchor_Y = 0;  // where a tow rope attaches, in the vehicle's own space
    float TowAnchor_Z = 0;
    std::vector<engine::Ref<packages::AutoMoveAndRotate>> AllAITires;

    // Enables or disables every wheel rotator in AllAITires; missing ones are skipped.
    void SetTireRotation(bool state);
};

}  // namespace game
