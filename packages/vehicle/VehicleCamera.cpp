/*
 * Places the camera after the frame's updates, either rigidly in the cab or eased behind the
 * target. The chase view carries its heading in yaw_ but reads its height back from the camera's
 * own transform. placed_ tells whether there is a pose to ease from; without one the camera jumps.
 */
#include "packages/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

// Shared by all cameras and empty until something is assigned, hence the test before the call.
std::function<void(bool)> VehicleCamera::onModeChanged;

namespace {
float Ease(float rate, float dt) {
    // The share of the gap to close in dt. The exponential makes two short steps equal one long
    // one, so easing doesn't depend on frame rate. Rate 3 over 0.1 s closes about 26%.
    return 1.0f - std::exp(-std::max(0.0f, rate) * dt);
}

float LerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void VehicleCamera::SetTarget(engine::GameObject* t) {
    target = t;
    // Assigning target directly skips this, and the camera then eases over from its old place.
    placed_ = false;
}

void VehicleCamera::ChangeCamera() {
    driverView = !driverView;
    if (onModeChanged) onModeChanged(driverView);
}

void VehicleCamera::LateUpdate() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    const engine::Transform& tt = t->transform();
    engine::Transform& me = transform();
    if (driverView) {
        me.SetPositionAndRotation(tt.TransformPoint(driverViewOffset), tt.rotation());
        // Leaves yaw_ and placed_ alone, so a return to an earlier chase view eases from the old
        // heading and from cab height.
        return;
    }
    float dt = engine::Time::deltaTime();
    engine::Vector3 tp = tt.position();
    float wantYaw = tt.eulerAngles().y + orbitYaw;
    float wantY = tp.y + height;
    float y = me.position().y;
    if (!placed_) {
        yaw_ = wantYaw;
        y = wantY;
        placed_ = true;
    } else {
        yaw_ = LerpAngle(yaw_, wantYaw, Ease(rotationDamping, dt));
        y += (wantY - y) * Ease(damping, dt);
    }
    engine::Vector3 pos =
        tp - engine::Quaternion::Euler(0, yaw_, 0) * engine::Vector3::Forward() * distance;
    // Height is replaced before the rotation is computed, so the camera looks from its final
    // position.
    pos.y = y;
    me.SetPosition(pos);
    me.SetRotation(engine::Quaternion::LookRotation(tp + engine::Vector3::Up() * lookHeight - pos));
}

}  // namespace packages

using packages::VehicleCamera;

// orbitYaw is not registered as a field; the Orbit operation changes it.
KERBSIDE_COMPONENT(VehicleCamera, "VehicleCamera") {
    type.Field("target", &VehicleCamera::target)
        .Field("distance", &VehicleCamera::distance)
        .Field("height", &VehicleCamera::height)
        .Field("damping", &VehicleCamera::damping)
        .Field("rotationDamping", &VehicleCamera::rotationDamping)
        .Field("lookHeight", &VehicleCamera::lookHeight)
        .Field("driverViewOffset", &VehicleCamera::driverViewOffset)
        .Field("driverView", &VehicleCamera::driverView)
        .Op("ChangeCamera", &VehicleCamera::ChangeCamera)
        .Op("Orbit", &VehicleCamera::Orbit);
}
