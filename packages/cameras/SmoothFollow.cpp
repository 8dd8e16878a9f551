/*
 * Trails a target from behind and above. Each LateUpdate reads the camera's own yaw and height
 * back from its transform, eases them towards the wanted values and rebuilds the pose from them,
 * so the transform is the only state carried between frames.
 */
#include "packages/cameras/SmoothFollow.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

namespace {
float LerpAngle(float a, float b, float t) {
    // Wraps the difference so the turn takes the short way: from 350 to 10 gives fmod(200, 360) -
    // 180 = 20, not -340.
    float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
    return a + d * std::fmin(1.0f, std::fmax(0.0f, t));
}
}  // namespace

void SmoothFollow::LateUpdate() {
    engine::GameObject* t = target.Get();
    if (!t) return;
    float dt = engine::Time::deltaTime();
    engine::Vector3 tp = t->transform().position();
    float wantedYaw = t->transform().eulerAngles().y;
    float wantedHeight = tp.y + height;
    engine::Vector3 cur = transform().position();
    float yaw = LerpAngle(transform().eulerAngles().y, wantedYaw, rotationDamping * dt);
    float h = cur.y + (wantedHeight - cur.y) * std::fmin(1.0f, heightDamping * dt);
    engine::Quaternion rot = engine::Quaternion::Euler(0, yaw, 0);
    engine::Vector3 pos = tp - rot * engine::Vector3::Forward() * distance;
    // Only the height lags; the horizontal offset is rebuilt in full each time.
    pos.y = h;
    transform().SetPosition(pos);
    transform().SetRotation(engine::Quaternion::LookRotation(tp - pos));
}

}  // namespace packages

using packages::SmoothFollow;

KERBSIDE_COMPONENT(SmoothFollow, "SmoothFollow") {
    type.Field("target", &SmoothFollow::target)
        .Field("distance", &SmoothFollow::distance)
        .Field("height", &SmoothFollow::height)
        .Field("heightDamping", &SmoothFollow::heightDamping)
        .Field("rotationDamping", &SmoothFollow::rotationDamping);
}
