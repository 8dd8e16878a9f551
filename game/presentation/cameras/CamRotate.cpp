/*
 * Turns the target about the vertical axis after the frame's updates, at a steady speed or by
 * horizontal dragging. The camera object first eases toward the rotation the target had before
 * this turn. DoNotRotate or a missing target stops both.
 */
#include "game/presentation/cameras/CamRotate.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void CamRotate::LateUpdate() {
    if (DoNotRotate) return;
    engine::GameObject* t = target.Get();
    if (!t) return;
    float dt = engine::Time::deltaTime();
    // A frame of 0.02 s covers 4% of the remaining rotation.
    if (engine::GameObject* cam = camObj.Get())
        cam->transform().SetRotation(engine::Quaternion::Slerp(cam->transform().rotation(),
                                                               t->transform().rotation(), 2 * dt));
    auto turn = [&](float degrees) {
        // Multiplying from the left turns about the world's up axis, even when the target is
        // tilted.
        t->transform().SetRotation(engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) *
                                   t->transform().rotation());
    };
    if (!TakeInput) {
        turn(RotateSpeed * dt);
        return;
    }
    // Taken on the press, so a new drag does not jump from where the last one ended.
    if (engine::Input::GetMouseButtonDown(0)) prevX_ = engine::Input::mousePosition().x;
    if (engine::Input::GetMouseButton(0)) {
        float x = engine::Input::mousePosition().x;
        // A move of 50 pixels turns the target 10 degrees.
        turn((x - prevX_) / 5.0f);
        prevX_ = x;
    } else {
        turn(RotateSpeed * dt);
    }
}

}  // namespace game

using game::CamRotate;

KERBSIDE_COMPONENT(CamRotate, "CamRotate") {
    type.Field("DoNotRotate", &CamRotate::DoNotRotate)
        .Field("TakeInput", &CamRotate::TakeInput)
        .Field("camObj", &CamRotate::camObj)
        .Field("target", &CamRotate::target)
        .Field("RotateSpeed", &CamRotate::RotateSpeed)
        .Op("ToggleRotation", &CamRotate::ToggleRotation);
}
