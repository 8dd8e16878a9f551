#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

// A position (and optional rotation) blend from where an object stood when
// the blend began towards a target, over a fixed time. Shared by the
// move-to-target behaviour and the camera blends.
class TargetBlend {
public:
    float t = 0;
    bool AllowLerp = false;

    void Begin(const engine::Transform& self);
    // Advances by `dt`; returns true on the step that finishes the blend.
    bool Step(engine::Transform& self, const engine::Transform& target, float dt, float timeToLerp,
              bool adoptRotation);
    void Cancel() {
        AllowLerp = false;
        t = 0;
    }
    // Normalised linear blend of two rotations, taking the short way round.
    static engine::Quaternion Nlerp(const engine::Quaternion& a, const engine::Quaternion& b,
                                    float t);

    engine::Vector3 initialPos;
    engine::Quaternion initialRot;
};

}  // namespace game
