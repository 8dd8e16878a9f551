/*
 * Knocks a lamp pole over at the first hard enough hit and removes it later. Awake prepares both
 * spark objects, the collision switches them on and starts two timers, and the timers hide the
 * sparks and then destroy the pole. The latch `once` keeps later collisions from starting this
 * again.
 */
#include "game/vehicle/StreetLightCollisionControl.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/vehicle/BreakLoose.h"

namespace game {

using engine::GameObject;

void StreetLightCollisionControl::Awake() {
    SparkVfx = BreakLoose::InactiveCopy(SparkPrefab.Get(), SparkPos.Get());
    BottomSparkVFX = BreakLoose::InactiveCopy(BottomSparkPrefab.Get(), BottomSparkPos.Get());
    once = false;
}

void StreetLightCollisionControl::OnCollisionEnter(const engine::Collision& collision) {
    // `once` is tested first, so after the fall HardHit no longer runs. A hit it refuses leaves
    // `once` false, and the next collision is tested afresh.
    if (once || !BreakLoose::HardHit(collision, PlayerTag, thresholdVelocity, HitForce, MaxHitForce,
                                     currentHitVelocity, currentHitForce))
        return;
    once = true;
    // The base stays where it is; only the pole falls.
    if (GameObject* base = PoleBottom.Get())
        base->transform().SetParent(gameObject()->transform().parent(), true);
    // The base has to be moved to the pole's parent before this, or as a child it would go down
    // with the pole.
    BreakLoose::KnockOver(*gameObject(), collision, KhambaMass, currentHitForce);
    engine::SetActiveIfAlive(SparkVfx, true);
    engine::SetActiveIfAlive(BottomSparkVFX, true);
    // With the defaults the sparks go out 1.85 s after the hit and the pole goes at 8 s. Both
    // names match Ops registered at the end of the file, so keep them in step.
    Invoke("HideSparks", SparkLifeTime);
    Invoke("DestroyKhamba", static_cast<float>(KhambaLife));
}

void StreetLightCollisionControl::HideSparks() {
    engine::SetActiveIfAlive(SparkVfx, false);
    engine::SetActiveIfAlive(BottomSparkVFX, false);
}

void StreetLightCollisionControl::DestroyKhamba() {
    // This can also be called directly, before the timers have run out; what is still pending is
    // dropped first.
    CancelInvoke();
    // The sparks are destroyed one by one here, and a reference that is already empty is skipped.
    if (GameObject* spark = SparkVfx.Get()) engine::Destroy(spark);
    if (GameObject* spark = BottomSparkVFX.Get()) engine::Destroy(spark);
    engine::Destroy(gameObject());
}

}  // namespace game

using game::StreetLightCollisionControl;

KERBSIDE_COMPONENT(StreetLightCollisionControl, "StreetLightCollisionControl") {
    type.Field("PlayerTag", &StreetLightCollisionControl::PlayerTag)
        .Field("thresholdVelocity", &StreetLightCollisionControl::thresholdVelocity)
        .Field("KhambaMass", &StreetLightCollisionControl::KhambaMass)
        .Field("KhambaLife", &StreetLightCollisionControl::KhambaLife)
        .Field("HitForce", &StreetLightCollisionControl::HitForce)
        .Field("MaxHitForce", &StreetLightCollisionControl::MaxHitForce)
        .Field("SparkLifeTime", &StreetLightCollisionControl::SparkLifeTime)
        .Field("SparkPrefab", &StreetLightCollisionControl::SparkPrefab)
        .Field("SparkPos", &StreetLightCollisionControl::SparkPos)
        .Field("PoleBottom", &StreetLightCollisionControl::PoleBottom)
        .Field("BottomSparkPrefab", &StreetLightCollisionControl::BottomSparkPrefab)
        .Field("BottomSparkPos", &StreetLightCollisionControl::BottomSparkPos)
        .Op("HideSparks", &StreetLightCollisionControl::HideSparks)
        .Op("DestroyKhamba", &StreetLightCollisionControl::DestroyKhamba);
}
