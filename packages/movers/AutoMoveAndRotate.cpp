/*
 * Applies a constant linear and angular rate to a transform, scaled by the frame's time. Moving
 * comes before turning, so a Self move follows the axes as they stood before this frame's turn.
 */
#include "packages/movers/AutoMoveAndRotate.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

void AutoMoveAndRotate::Update() {
    const float dt =
        ignoreTimescale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    engine::Transform& t = transform();
    const engine::Vector3 move = moveUnitsPerSecond * dt;
    t.Translate(moveSpace == Space::Self ? t.TransformDirection(move) : move);
    const engine::Quaternion turn = engine::Quaternion::Euler(rotateDegreesPerSecond * dt);
    // The order of the product picks the axes: a turn on the right acts about the object's own, on
    // the left about the world's.
    if (rotateSpace == Space::Self)
        t.SetLocalRotation(t.localRotation() * turn);
    else
        t.SetRotation(turn * t.rotation());
}

}  // namespace packages

using packages::AutoMoveAndRotate;

KERBSIDE_COMPONENT(AutoMoveAndRotate, "AutoMoveAndRotate") {
    type.Field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
        .Field("moveSpace", &AutoMoveAndRotate::moveSpace)
        .Field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
        .Field("rotateSpace", &AutoMoveAndRotate::rotateSpace)
        .Field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale);
}
