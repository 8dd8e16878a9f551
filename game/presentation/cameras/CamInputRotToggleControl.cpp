/*
 * Hands control between two camera components on its own object: pressing selects the orbit
 * camera, releasing the follow camera. Start looks both up, and either may be absent.
 */
#include "game/presentation/cameras/CamInputRotToggleControl.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/vehicle/VehicleCamera.h"

namespace game {

void CamInputRotToggleControl::Start() {
    follow_ = GetComponent<packages::SmoothFollow>();
    orbit_ = GetComponent<packages::VehicleCamera>();
}

void CamInputRotToggleControl::OnPointerDown() {
    // One goes off before the other comes on, so they are not enabled together here.
    if (follow_) follow_->SetEnabled(false);
    if (orbit_) orbit_->SetEnabled(true);
}

void CamInputRotToggleControl::OnPointerUp() {
    if (engine::GameObject* t = target.Get()) {
        engine::Vector3 e = t->transform().eulerAngles();
        // Copies only the yaw, keeping the target's pitch and roll. This precedes enabling the
        // follow camera, which then finds the new heading in place.
        t->transform().SetEulerAngles({e.x, transform().eulerAngles().y, e.z});
    }
    if (orbit_) orbit_->SetEnabled(false);
    if (follow_) follow_->SetEnabled(true);
}

}  // namespace game

using game::CamInputRotToggleControl;

KERBSIDE_COMPONENT(CamInputRotToggleControl, "CamInputRotToggleControl") {
    // The casts choose the overloads without parameters, as the names alone are ambiguous.
    type.Field("target", &CamInputRotToggleControl::target)
        .Op("OnPointerDown", static_cast<void (CamInputRotToggleControl::*)()>(
                                 &CamInputRotToggleControl::OnPointerDown))
        .Op("OnPointerUp", static_cast<void (CamInputRotToggleControl::*)()>(
                               &CamInputRotToggleControl::OnPointerUp));
}
