#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}
namespace packages {
class VehicleController;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class AudioController;

// The bus whose brakes failed (on the vehicle, switched on only by the
// brake-failure level): it drives at full throttle until the level ramps
// throttleForwardRandom down to 0, then coasts for intialWait seconds on the
// level's weak final forces and brakes along a ramp from initialValue to
// finalValue over timeToLerp. Any contact but the road counts as a hit; the
// last allowed hit fails the level through the fail cut-scene, and coming
// to rest with no hit completes it.
//
// The vehicle reads its inputs every physics step, so this works in the
// physics step, after the input component: while the brakes have failed the
// player only steers (throttle, brake and handbrake are this component's).
class VehicleBrakeFailInput : public engine::Component {
public:
    // ---- taken from the registry, the level and the vehicle when enabled
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::AudioController> AudioController;
    engine::Ref<engine::GameObject> LevelFailAnim;
    engine::Ref<engine::Component> LevelCareer19;  // implements BrakeFailLevel
    engine::Ref<packages::VehicleController> m_vehicle;

    float m_targetThrottle = 0;
    // Written by the level, which ramps it from 1 down to 0 to cut the throttle.
    float throttleForwardRandom = 1;
    float intialWait = 1;  // s of coasting before the brakes start to bite
    float timeToLerp = 3;  // s of the braking ramp
    float initialValue = 1;
    float finalValue = 0.3f;
    float t = 0, currenValue = 0;
    bool AllowInputLerp = false, once = false, once2 = false, once3 = false,
         throttleForward = false;

    void TriggerLerp() { AllowInputLerp = true; }
    void ReEnableTrigger() { once = false; }
    void FailTrigger();

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void FetchReferences();
    void LevelLost();
};

}  // namespace game
