/*
 * Shakes a transform by running a coroutine of six jolts around a remembered rest position.
 * OnEnable records that position and schedules TriggerShake, which starts the coroutine; the jolts
 * read originalPos_, so it must be recorded before a shake starts.
 */
#include "game/presentation/cameras/CameraShake.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

// Resolved again on each use, so if camTransform empties during a shake the movement passes to
// this component's own transform.
engine::Transform& CameraShake::Cam() {
    engine::GameObject* c = camTransform.Get();
    return c ? c->transform() : transform();
}

void CameraShake::OnEnable() {
    originalPos_ = Cam().localPosition();
    Invoke("TriggerShake", initialWait);
}

void CameraShake::TriggerShake() {
    // Replaces the value set in the scene: a jolt takes about 0.1 s, and the six together a little
    // over 0.6 s.
    decreaseFactor = 0.1f;
    StartRoutine(Shake());
}

engine::Routine CameraShake::Shake() {
    for (int segment = 0; segment < 6; ++segment) {
        t_ = 0;
        // Each target is measured from the rest position and not from the last jolt, so offsets do
        // not add up and stay within shakeAmount of it.
        finalPos_ =
            originalPos_ + engine::Engine::Current().random().InsideUnitSphere() * shakeAmount;
        // The wait comes before the test, so each jolt's end is shown for a
        // frame and the next jolt starts on a frame of its own.
        do {
            // decreaseFactor is the jolt's length in seconds: a frame of 0.025 s adds 0.25, so a
            // jolt takes about four frames. The clamp below stops a long frame from overshooting
            // the target.
            t_ += engine::Time::deltaTime() / decreaseFactor;
            currentPos_ = originalPos_ + (finalPos_ - originalPos_) * std::clamp(t_, 0.0f, 1.0f);
            Cam().SetLocalPosition(currentPos_);
            co_await engine::NextFrame();
        } while (t_ < 1);
    }
    co_await engine::NextFrame();
}

}  // namespace game

using game::CameraShake;

KERBSIDE_COMPONENT(CameraShake, "CameraShake") {
    type.Field("camTransform", &CameraShake::camTransform)
        .Field("initialWait", &CameraShake::initialWait)
        .Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor)
        .Field("shakeDuration", &CameraShake::shakeDuration)
        .Field("ObjAnimator", &CameraShake::ObjAnimator)
        .Field("FullRays", &CameraShake::FullRays)
        .Op("TriggerShake", &CameraShake::TriggerShake);
}
