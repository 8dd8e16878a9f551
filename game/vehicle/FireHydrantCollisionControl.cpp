/*
 * Prepares a hidden water effect at startup, then waits for the first hard enough hit by the
 * player. That hit knocks the hydrant over, shows the water and starts two delayed routines, one
 * for the spray and one for the removal. The `once` flag makes this a single sequence per Awake.
 */
#include "game/vehicle/FireHydrantCollisionControl.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/vehicle/BreakLoose.h"

namespace game {

using engine::GameObject;

void FireHydrantCollisionControl::Awake() {
    once = false;
    GameObject* prefab = WaterSplashPrefab.Get();
    GameObject* pos = WaterSplashPos.Get();
    if (!prefab || !pos) {
        engine::Log::Error("FireHydrantCollisionControl on '" + gameObject()->name +
                           "': it needs WaterSplashPrefab and WaterSplashPos for its water");
        return;
    }
    // Copied ahead of the hit and kept inactive, so the hit only has to switch it on.
    GameObject* water = BreakLoose::InactiveCopy(prefab, pos);
    WaterSplashVfx = water;
    // The water stays where the hydrant stood when the hydrant flies off.
    if (GameObject* parent = WaterSplashesParent.Get()) pos->transform().SetParent(parent, true);
    engine::Transform& parts = water->transform();
    // A template with fewer than three children yields null for the absent ones: with two,
    // WaterNozzle stays empty.
    auto part = [&](int i) { return i < parts.childCount() ? parts.GetChild(i) : nullptr; };
    WaterSplash = part(0);
    WaterSpread = part(1);
    WaterNozzle = part(2);
    // Off before the root is ever shown, so the jet starts alone at the hit and the spread joins
    // it later.
    engine::SetActiveIfAlive(WaterSpread, false);
}

void FireHydrantCollisionControl::OnCollisionEnter(const engine::Collision& collision) {
    // `once` is tested first, so contacts after the break are ignored. With the default 40 per m/s
    // and cap of 600, the force stops growing at 15 m/s.
    if (once || !BreakLoose::HardHit(collision, PlayerTag, thresholdVelocity, HitForce, MaxHitForce,
                                     currentHitVelocity, currentHitForce))
        return;
    once = true;
    BreakLoose::KnockOver(*gameObject(), collision, HydrantMass, currentHitForce);
    engine::SetActiveIfAlive(WaterSplashVfx, true);
    CallDelayAction(SpreadActivateWait, [this] { engine::SetActiveIfAlive(WaterSpread, true); });
    // Both delays count from the hit: by default the spread comes at 0.5 s and the removal at 6 s.
    CallDelayAction(static_cast<float>(HydrantLife), [this] { DisableHydrant(); });
}

void FireHydrantCollisionControl::DisableHydrant() {
    // The broken nozzle stays behind where the hydrant stood.
    if (GameObject* nozzle = WaterNozzle.Get())
        nozzle->transform().SetParent(gameObject()->transform().parent(), true);
    if (GameObject* water = WaterSplashVfx.Get()) engine::Destroy(water);
    engine::Destroy(gameObject());
}

void FireHydrantCollisionControl::CallDelayAction(float delay, std::function<void()> action) {
    StartRoutine(After(delay, std::move(action)));
}

// The parameters are taken by value because the coroutine outlives its caller; references would
// dangle after the first wait.
engine::Routine FireHydrantCollisionControl::After(float delay, std::function<void()> action) {
    co_await engine::Wait(delay);
    action();
}

}  // namespace game

using game::FireHydrantCollisionControl;

KERBSIDE_COMPONENT(FireHydrantCollisionControl, "FireHydrantCollisionControl") {
    type.Field("PlayerTag", &FireHydrantCollisionControl::PlayerTag)
        .Field("thresholdVelocity", &FireHydrantCollisionControl::thresholdVelocity)
        .Field("HydrantMass", &FireHydrantCollisionControl::HydrantMass)
        .Field("SpreadActivateWait", &FireHydrantCollisionControl::SpreadActivateWait)
        .Field("HydrantLife", &FireHydrantCollisionControl::HydrantLife)
        .Field("HitForce", &FireHydrantCollisionControl::HitForce)
        .Field("MaxHitForce", &FireHydrantCollisionControl::MaxHitForce)
        .Field("WaterSplashPrefab", &FireHydrantCollisionControl::WaterSplashPrefab)
        .Field("WaterSplashPos", &FireHydrantCollisionControl::WaterSplashPos)
        .Field("WaterSplashesParent", &FireHydrantCollisionControl::WaterSplashesParent);
}
