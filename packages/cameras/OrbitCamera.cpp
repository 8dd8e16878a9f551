/*
 * Collects drag and zoom between frames and, in LateUpdate, turns them into wanted angles and a
 * distance, eases the current angles towards them and places the camera around its target. Start
 * takes the first angles from the camera's present rotation.
 */
#include "packages/cameras/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace packages {

namespace {
// Maps an angle from 0..360 to a signed one, so that 350 becomes -10 and fits the pitch limits;
// 180 stays 180.
float Signed(float deg) {
    return deg > 180.0f ? deg - 360.0f : deg;
}
}  // namespace

void OrbitCamera::OnDrag(float dx, float dy) {
    // Adds up, so several pointer events within one frame all count.
    pending_.dragX += dx;
    pending_.dragY += dy;
}

void OrbitCamera::Zoom(float steps) {
    pending_.zoom += steps;
}

void OrbitCamera::Feed(const Input& input) {
    OnDrag(input.dragX, input.dragY);
    Zoom(input.zoom);
}

void OrbitCamera::SetAngles(float yawDegrees, float pitchDegrees) {
    wantedYaw_ = yaw_ = yawDegrees;
    // Wanted and current angles are set together, which leaves nothing to ease.
    wantedPitch_ = pitch_ = std::clamp(pitchDegrees, yMinLimit, yMaxLimit);
}

void OrbitCamera::Start() {
    // Carry on from where the camera is looking now.
    engine::Vector3 e = transform().eulerAngles();
    SetAngles(e.y, Signed(e.x));
}

void OrbitCamera::LateUpdate() {
    if (takeInput) {
        wantedYaw_ += pending_.dragX * xSpeed;
        wantedPitch_ = std::clamp(wantedPitch_ + pending_.dragY * ySpeed, yMinLimit, yMaxLimit);
        distance = std::clamp(distance - pending_.zoom * zoomSpeed, distanceMin, distanceMax);
    }
    // Cleared even when input is off, so ignored drags can't make the camera jump later.
    pending_ = {};
    if (damping > 0) {
        // Capped at 1 so a long frame can't overshoot: damping 5 over 0.3 s would give 1.5.
        float k = std::min(1.0f, damping * engine::Time::unscaledDeltaTime());
        yaw_ += (wantedYaw_ - yaw_) * k;
        pitch_ += (wantedPitch_ - pitch_) * k;
    } else {
        yaw_ = wantedYaw_;
        pitch_ = wantedPitch_;
    }
    engine::GameObject* t = target.Get();
    if (!t) return;
    engine::Quaternion rot = engine::Quaternion::Euler(pitch_, yaw_, 0);
    // The offset points backwards in the camera's own space, so the camera faces the target from
    // `distance` away.
    transform().SetPositionAndRotation(
        t->transform().position() + rot * engine::Vector3(0, 0, -distance), rot);
}

}  // namespace packages

using packages::OrbitCamera;

KERBSIDE_COMPONENT(OrbitCamera, "OrbitCamera") {
    type.Field("target", &OrbitCamera::target)
        .Field("distance", &OrbitCamera::distance)
        .Field("xSpeed", &OrbitCamera::xSpeed)
        .Field("ySpeed", &OrbitCamera::ySpeed)
        .Field("yMinLimit", &OrbitCamera::yMinLimit)
        .Field("yMaxLimit", &OrbitCamera::yMaxLimit)
        .Field("distanceMin", &OrbitCamera::distanceMin)
        .Field("distanceMax", &OrbitCamera::distanceMax)
        .Field("zoomSpeed", &OrbitCamera::zoomSpeed)
        .Field("damping", &OrbitCamera::damping)
        .Field("takeInput", &OrbitCamera::takeInput);
}
