/*
 * Moves a menu vehicle to a target pose over a set time. A trigger records the starting pose and
 * spins the wheels, Update blends from that pose by elapsed fraction, and arrival or a lost target
 * ends the move and stops the wheels.
 */
#include "game/menus/AIVehicleLerp.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/menus/VehicleAttributes.h"

namespace game {

// AllowLerp is left alone, so a move triggered before Start still runs.
void AIVehicleLerp::Start() {
    initialPos = transform().position();
    initialRot = transform().rotation();
    t = 0;
}

void AIVehicleLerp::TriggerLerpTo(engine::GameObject* NewTarget, bool WheelRotForward) {
    target = NewTarget;
    // Starting from the current pose lets a new target be given in mid-move without a jump.
    initialPos = transform().position();
    initialRot = transform().rotation();
    t = 0;
    AllowLerp = NewTarget != nullptr;
    if (!AllowLerp) return;
    if (game::VehicleAttributes* v = VehicleAttributes.Get())
        v->Wheels_Rot(WheelRotForward ? v->forward_WheelRotSpeed : v->reverse_WheelRotSpeed);
}

void AIVehicleLerp::StopLerp() {
    AllowLerp = false;
    t = 0;
    StopWheels();
}

void AIVehicleLerp::StopWheels() {
    if (game::VehicleAttributes* v = VehicleAttributes.Get()) v->Stop_Wheels_Rot();
}

void AIVehicleLerp::Update() {
    if (!AllowLerp) return;
    engine::GameObject* to = target.Get();
    if (!to) {
        StopLerp();
        return;
    }
    // A zero time means "be there now" rather than a division by zero.
    t = timeToLerp > 0 ? t + engine::Time::deltaTime() / timeToLerp : 1.0f;
    // Clamped so that a long frame cannot overshoot: 0.9 plus a step of 0.2 still lands exactly on
    // the target. The target's pose is read each frame, so a moving target is followed.
    float k = std::min(t, 1.0f);
    transform().SetPosition(initialPos + (to->transform().position() - initialPos) * k);
    if (AdoptRotation)
        transform().SetRotation(
            engine::Quaternion::Slerp(initialRot, to->transform().rotation(), k));
    if (t >= 1.0f) StopLerp();
}

}  // namespace game

using game::AIVehicleLerp;

KERBSIDE_COMPONENT(AIVehicleLerp, "AIVehicleLerp") {
    type.Field("VehicleAttributes", &AIVehicleLerp::VehicleAttributes)
        .Field("target", &AIVehicleLerp::target)
        .Field("AdoptRotation", &AIVehicleLerp::AdoptRotation)
        .Field("timeToLerp", &AIVehicleLerp::timeToLerp)
        .Op("StopLerp", &AIVehicleLerp::StopLerp);
}
