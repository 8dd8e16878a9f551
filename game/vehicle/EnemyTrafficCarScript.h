#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace packages {
class TrafficVehicleController;
}

namespace game {

class GameManager;
class ReferenceManager;
class UIController;

// The car that hunts the player's vehicle in the damage levels. It drives
// on its traffic controller in chase mode, after the player's vehicle, at
// `Speed` (m/s; `SpeedUpFactor` times that farther off than
// `SpeedUpDistance`). Each time it rams the vehicle it takes one unit of
// health (once the level allows damage), backs off 1.15 m and waits
// `WaitPerHit` seconds before it comes again; when the health is gone the
// level fails two seconds later.
class EnemyTrafficCarScript : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentVehicle, target;
    // What drives it: the traffic controller in chase mode, standing in for
    // a navigation agent (a road navigation mesh of the whole city is too
    // costly to build).
    engine::Ref<packages::TrafficVehicleController> mNavMeshAgent;
    float Speed = 12.0f;  // m/s
    float SpeedUpDistance = 60.0f;
    float SpeedUpFactor = 1.5f;
    float WaitPerHit = 3.0f;  // s
    float dist = 0;
    std::vector<engine::Ref<engine::GameObject>> Wheels;  // objects with a WheelsRotation
    engine::AudioClip HitSFX;
    engine::Ref<engine::AudioSource> AudioS;
    bool hitonce = false;

    void SetWheelRotation(bool state);
    void TriggerWaitAfterHit();
    void FailTrigger();

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine ChaseAgain();
};

}  // namespace game
