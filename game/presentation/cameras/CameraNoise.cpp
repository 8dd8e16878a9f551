/*
 * Moves a transform by smoothed random offsets. ApplyNoise picks a new random target when the
 * shared timer runs out, eases the shared offsets towards it, then writes them, scaled by weight,
 * as the local position and rotation. Since the state is static, each call from any component
 * advances the same timer and offsets.
 */
#include "game/presentation/cameras/CameraNoise.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

float CameraNoise::noiseTimer = 0;
engine::Vector3 CameraNoise::noisePosOffset, CameraNoise::noiseRotOffset,
    CameraNoise::noiseTargetPosOffset, CameraNoise::noiseTargetRotOffset,
    CameraNoise::noiseCamPosVel, CameraNoise::noiseCamRotVel;

namespace {
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

// Magnitude runs from 0 to 1 and is clamped by Lerp: 0.5 gives amplitudes of 0.3 and 7.5 and a
// smoothing time of 2, so stronger noise is both wider and quicker.
void CameraNoise::ApplyNoise(float magnitude, float weight) {
    float posAmplitude = Lerp(0.2f, 0.4f, magnitude);
    float rotAmplitude = Lerp(5.0f, 10.0f, magnitude);
    float smoothing = Lerp(3.0f, 1.0f, magnitude);
    engine::Random& random = engine::Engine::Current().random();
    float dt = engine::Time::deltaTime();
    // The smoothing time of 1 to 3 s is far longer than the 0.2 to 0.3 s between targets, so the
    // offset drifts towards a target without settling on it.
    if (noiseTimer <= 0) {
        noiseTimer = random.Range(0.2f, 0.3f);
        noiseTargetPosOffset = random.InsideUnitSphere() * posAmplitude;
        noiseTargetRotOffset = random.InsideUnitSphere() * rotAmplitude;
    }
    noiseTimer -= dt;
    noisePosOffset = engine::Vector3::SmoothDamp(noisePosOffset, noiseTargetPosOffset,
                                                 noiseCamPosVel, smoothing, dt);
    noiseRotOffset = engine::Vector3::SmoothDamp(noiseRotOffset, noiseTargetRotOffset,
                                                 noiseCamRotVel, smoothing, dt);
    // Weight scales just what is written, not the shared offsets, so fading one camera leaves the
    // drift itself intact. The local pose is overwritten, so a resting offset belongs on a parent.
    float w = std::clamp(weight, 0.0f, 1.0f);
    transform().SetLocalPosition(noisePosOffset * w);
    transform().SetLocalEulerAngles(noiseRotOffset * w);
}

}  // namespace game

using game::CameraNoise;

KERBSIDE_COMPONENT(CameraNoise, "CameraNoise") {
    type.Field("steadyCamEffect", &CameraNoise::steadyCamEffect);
}
