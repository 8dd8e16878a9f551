/*
 * Spins the object by adding yaw to a stored copy of its local angles.
 */
#include "game/presentation/behaviours/Rotate.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void Rotate::Start() {
    angles_ = transform().localEulerAngles();
}

void Rotate::Update() {
    // A frame of 0.02 s adds 2 degrees.
    angles_.y += 100.0f * engine::Time::deltaTime();
    transform().SetLocalEulerAngles(angles_);
}

}  // namespace game

using game::Rotate;

KERBSIDE_COMPONENT(Rotate, "Rotate") {}
