/*
 * Tilts the bike's model from the speed and curvature reported by the TrafficVehicleController on
 * the same object, and turns a hard hit into a crashed status there. Awake finds that controller,
 * FixedUpdate eases the lean towards its target, and collisions and direct calls both end in
 * Crash.
 */
#include "packages/traffic/TrafficBikeController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace packages {

void TrafficBikeController::Awake() {
    driver_ = GetComponent<TrafficVehicleController>();
}

void TrafficBikeController::OnEnable() {
    lean_ = 0;
    if (engine::GameObject* m = model.Get())
        m->transform().SetLocalRotation(engine::Quaternion::Identity());
}

void TrafficBikeController::FixedUpdate() {
    TrafficVehicleController* d = driver_.Get();
    float want = 0;
    if (d && !crashed_) {
        // A bike leans so that gravity balances the turn: tan(lean) = v²κ / g.
        float v = d->speed();
        // At 10 m/s on a 20 m radius (curvature 0.05) this gives atan(0.51), about 27 degrees. At
        // 15 m/s it would be about 49, which the default limit cuts to 35.
        want = std::atan(v * v * d->curvature() / 9.81f) * 180.0f / std::numbers::pi_v<float>;
        want = std::clamp(want, -maxLean, maxLean);
    }
    // At 60 degrees per second and a 0.02 s step, the lean moves at most 1.2 degrees per step.
    // After a crash the target is 0, so it eases back upright.
    float step = leanRate * engine::Time::fixedDeltaTime();
    lean_ += std::clamp(want - lean_, -step, step);
    // Leaning right is a roll clockwise seen from behind.
    if (engine::GameObject* m = model.Get())
        m->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, -lean_));
}

void TrafficBikeController::OnCollisionEnter(const engine::Collision& c) {
    // Hits without a rigidbody, or from a kinematic one, don't count.
    if (crashed_ || !c.rigidbody || c.rigidbody->isKinematic()) return;
    if (c.relativeVelocity.Magnitude() < crashSpeed) return;
    Crash();
}

void TrafficBikeController::Crash() {
    if (crashed_) return;
    crashed_ = true;
    // The status is set before the event, so listeners already find the controller crashed.
    if (TrafficVehicleController* d = driver_.Get()) d->status = TrafficVehicleController::kCrashed;
    onCrash.Invoke();
}

}  // namespace packages

using packages::TrafficBikeController;

KERBSIDE_COMPONENT(TrafficBikeController, "TrafficBikeController") {
    type.Field("model", &TrafficBikeController::model)
        .Field("maxLean", &TrafficBikeController::maxLean)
        .Field("leanRate", &TrafficBikeController::leanRate)
        .Field("crashSpeed", &TrafficBikeController::crashSpeed)
        .Field("onCrash", &TrafficBikeController::onCrash)
        .Op("Crash", &TrafficBikeController::Crash);
}
