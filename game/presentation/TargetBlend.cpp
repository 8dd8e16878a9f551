/*
 * Moves a transform from a recorded start pose to a target's pose. Begin records the start and
 * arms the blend, then the owner calls Step until it returns true.
 */
#include "game/presentation/TargetBlend.h"

#include "engine/core/Progress.h"
#include "engine/object/Transform.h"

namespace game {

void TargetBlend::Begin(const engine::Transform& self) {
    initialPos = self.position();
    initialRot = self.rotation();
    t = 0;
    AllowLerp = true;
}

engine::Quaternion TargetBlend::Nlerp(const engine::Quaternion& a, const engine::Quaternion& bIn,
                                      float k) {
    engine::Quaternion b = bIn;
    // A quaternion and its negation are the same rotation; a negative dot product means the blend
    // would take the long way round.
    if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::Quaternion{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k,
                              a.w + (b.w - a.w) * k}
        .Normalized();
}

bool TargetBlend::Step(engine::Transform& self, const engine::Transform& target, float dt,
                       float timeToLerp, bool adoptRotation) {
    if (!AllowLerp) return false;
    float k = engine::AdvanceProgress(t, dt, timeToLerp);
    // Measured from the recorded start, with the target read afresh, so a moving target is still
    // met at the end.
    self.SetPosition(initialPos + (target.position() - initialPos) * k);
    if (adoptRotation) self.SetRotation(Nlerp(initialRot, target.rotation(), k));
    if (t >= 1) {
        AllowLerp = false;
        t = 0;
        return true;
    }
    return false;
}

}  // namespace game
