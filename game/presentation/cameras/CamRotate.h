#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The showroom turntable: turns the target slowly, or by dragging when TakeInput.
class CamRotate : public engine::Component {
public:
    bool DoNotRotate = false;
    bool TakeInput = false;
    engine::Ref<engine::GameObject> camObj;
    engine::Ref<engine::GameObject> target;
    float RotateSpeed = 10.0f;

    void ToggleRotation() { DoNotRotate = !DoNotRotate; }

protected:
    void LateUpdate() override;

private:
    float prevX_ = 0;
};

}  // namespace game
