/*
 * Gives a vehicle component access to the record that the physics world keeps for its wheels:
 * settings and controls are written into the record, wheel states are read from it. SetWheels must
 * come before SetWheelControl, because it sizes the control list. Without a record, setters do
 * nothing and getters return empty values.
 */
#include "engine/physics/RaycastVehicle.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

RaycastVehicle::RaycastVehicle(Rigidbody& body)
    : body_(&body), world_(&PhysicsWorld::Current().impl()) {
    rec_ = world_->AddVehicle(*this);
}

RaycastVehicle::~RaycastVehicle() {
    if (rec_) world_->RemoveVehicle(rec_);
}

void RaycastVehicle::SetWheels(const std::vector<Wheel>& wheels) {
    if (!rec_) return;
    rec_->wheels = wheels;
    // Wheels that remain keep their controls and states; going from 4 to 6 wheels only appends two
    // default entries.
    rec_->controls.resize(wheels.size());
    rec_->states.resize(wheels.size());
}

size_t RaycastVehicle::wheelCount() const {
    return rec_ ? rec_->wheels.size() : 0;
}

void RaycastVehicle::SetWheelControl(size_t wheel, float driveForce, float brakeForce,
                                     float steerDegrees) {
    if (!rec_) return;
    if (wheel >= rec_->controls.size()) {
        Log::Error("RaycastVehicle: no wheel " + std::to_string(wheel) + " (it has " +
                   std::to_string(rec_->controls.size()) + ")");
        return;
    }
    rec_->controls[wheel] = {driveForce, brakeForce, steerDegrees};
}

RaycastVehicle::WheelState RaycastVehicle::wheelState(size_t wheel) const {
    // An index out of range gives a default, ungrounded state and, unlike SetWheelControl, no log
    // entry.
    if (!rec_ || wheel >= rec_->states.size()) return {};
    return rec_->states[wheel];
}

int RaycastVehicle::wheelsOnGround() const {
    int n = 0;
    if (rec_)
        for (const auto& s : rec_->states) n += s.grounded ? 1 : 0;
    return n;
}

bool RaycastVehicle::IsActive() const {
    return rec_ && rec_->vehicle;
}

Rigidbody* RaycastVehicle::body() const {
    return body_.Get();
}

}  // namespace engine
