/*
 * Adds a curve-driven yaw step to the object's world rotation each frame.
 */
#include "game/presentation/behaviours/Rotator.h"

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void Rotator::Update() {
    time_ += engine::Time::deltaTime();
    // A curve value of 0.5 with speed 4 adds 2 degrees to the current yaw.
    const float yaw = transform().eulerAngles().y + curve.Evaluate(time_) * speed;
    transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

}  // namespace game

using game::Rotator;

KERBSIDE_COMPONENT(Rotator, "Rotator") {
    type.Field("curve", &Rotator::curve).Field("speed", &Rotator::speed);
}
