#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

// Shakes a camera in six quick jolts; it is left at the last jolt's offset.
class CameraShake : public engine::Component {
public:
    engine::Ref<engine::GameObject> camTransform;  // defaults to its own object
    float initialWait = 1.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    float shakeDuration = 0;  // kept for scene data; the shake's length comes from its segments
    engine::Ref<engine::Animator> ObjAnimator;
    engine::Ref<engine::GameObject> FullRays;

    void TriggerShake();

protected:
    void OnEnable() override;

private:
    engine::Routine Shake();
    engine::Transform& Cam();
    engine::Vector3 originalPos_, finalPos_, currentPos_;
    float t_ = 0;
};

}  // namespace game
