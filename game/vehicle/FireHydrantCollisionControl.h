#pragma once
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A fire hydrant that the player's vehicle knocks over when it hits it at
// thresholdVelocity (m/s) or faster: it gets a body and an impulse along the
// vehicle's heading (HitForce per m/s, at most MaxHitForce), the water jet
// starts, and the spray spreads SpreadActivateWait seconds later. After
// HydrantLife seconds the hydrant and its water go; the broken nozzle stays.
// A softer hit leaves it standing, to be broken by a harder one.
class FireHydrantCollisionControl : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    std::string PlayerTag = "Player";
    float thresholdVelocity = 3;
    float HydrantMass = 60;
    float SpreadActivateWait = 0.5f;
    int HydrantLife = 6;
    float HitForce = 40, MaxHitForce = 600;
    ObjectRef WaterSplashPrefab;  // a template: children 0, 1, 2 are jet, spread, nozzle
    ObjectRef WaterSplashPos, WaterSplashesParent;
    ObjectRef WaterSplashVfx, WaterSplash, WaterSpread, WaterNozzle;
    bool once = false;
    float currentHitVelocity = 0, currentHitForce = 0;

    // Runs `action` after `delay` seconds of game time.
    void CallDelayAction(float delay, std::function<void()> action);

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void DisableHydrant();
    engine::Routine After(float delay, std::function<void()> action);
};

}  // namespace game
