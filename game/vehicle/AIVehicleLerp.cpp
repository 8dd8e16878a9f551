/*
 * Moves an object in a straight line from the pose it had when triggered to a target's pose, a
 * step per frame. TriggerLerpTo records the start pose, arms AllowLerp and starts the wheels;
 * Update then carries t from 0 to 1, and on arrival or a lost target disarms itself and stops the
 * wheels. The target's pose is read afresh on each step, so one that moves is still met at the
 * end.
 */
#include "game/vehicle/AIVehicleLerp.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/passengers/NeighbourOps.h"

namespace game {

void AIVehicleLerp::Start() {
    initialPos = gameObject()->transform().position();
    initialRot = gameObject()->transform().rotation();
    t = 0;
}

void AIVehicleLerp::TriggerLerpTo(engine::GameObject* NewTarget, bool WheelRotForward) {
    target = NewTarget;
    initialPos = gameObject()->transform().position();
    initialRot = gameObject()->transform().rotation();
    t = 0;
    AllowLerp = true;
    engine::Component* record = VehicleAttributes.Get();
    float spin = NeighbourOps::GetFloat(
        record, WheelRotForward ? "forward_WheelRotSpeed" : "reverse_WheelRotSpeed", 0);
    NeighbourOps::Call(record, "Wheels_Rot", spin);
}

void AIVehicleLerp::StopLerp() {
    AllowLerp = false;
    t = 0;
    StopWheels();
}

void AIVehicleLerp::StopWheels() {
    NeighbourOps::Call(VehicleAttributes.Get(), "Stop_Wheels_Rot");
}

void AIVehicleLerp::Update() {
    if (!AllowLerp) return;
    engine::GameObject* to = target.Get();
    if (!to) {
        StopLerp();
        return;
    }
    // t is a fraction of the trip, not seconds: with timeToLerp 2, a frame of 0.5 s adds 0.25. The
    // check also keeps the division away from zero.
    if (timeToLerp > 0) {
        t += engine::Time::deltaTime() / timeToLerp;
    } else {
        engine::Log::Error("AIVehicleLerp on '" + gameObject()->Path() +
                           "': timeToLerp must be above 0; the model jumps to its target");
        t = 1;
    }
    // The last step can carry t past 1, say to 1.1; the clamp lands the model on the target
    // instead of beyond it.
    float k = std::min(t, 1.0f);
    engine::Transform& me = gameObject()->transform();
    me.SetPosition(initialPos + (to->transform().position() - initialPos) * k);
    if (AdoptRotation)
        me.SetRotation(engine::Quaternion::Slerp(initialRot, to->transform().rotation(), k));
    if (t >= 1) {
        AllowLerp = false;
        t = 0;
        StopWheels();
    }
}

}  // namespace game

using game::AIVehicleLerp;

KERBSIDE_COMPONENT(AIVehicleLerp, "AIVehicleLerp") {
    type.Field("VehicleAttributes", &AIVehicleLerp::VehicleAttributes)
        .Field("target", &AIVehicleLerp::target)
        .Field("AllowLerp", &AIVehicleLerp::AllowLerp)
        .Field("AdoptRotation", &AIVehicleLerp::AdoptRotation)
        .Field("timeToLerp", &AIVehicleLerp::timeToLerp)
        .Op("StopLerp", &AIVehicleLerp::StopLerp);
}
