/*
 * Turns a wheel object by a fixed step each frame while it is switched on.
 */
#include "game/vehicle/WheelsRotation.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void WheelsRotation::Start() {
    if (!wheel) wheel = gameObject();
}

void WheelsRotation::Update() {
    if (!RotActive) return;
    // At 15 degrees a frame this is 900 degrees a second at 60 frames a second, and 450 at 30.
    if (engine::GameObject* w = wheel.Get()) w->transform().Rotate({speed, 0, 0});
}

}  // namespace game

using game::WheelsRotation;

KERBSIDE_COMPONENT(WheelsRotation, "WheelsRotation") {
    type.Field("RotActive", &WheelsRotation::RotActive)
        .Field("speed", &WheelsRotation::speed)
        .Field("transform", &WheelsRotation::wheel);
}
