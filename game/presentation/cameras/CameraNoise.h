#pragma once
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace game {

// Hand-held camera drift. The state is shared by every noise component and
// carries over between scenes, so several cameras move together.
class CameraNoise : public engine::Component {
public:
    float steadyCamEffect = 0;

    void ApplyNoise(float magnitude, float weight);

    static float noiseTimer;
    static engine::Vector3 noisePosOffset, noiseRotOffset, noiseTargetPosOffset,
        noiseTargetRotOffset, noiseCamPosVel, noiseCamRotVel;

protected:
    void Update() override {
        if (steadyCamEffect > 0) ApplyNoise(steadyCamEffect, 1);
    }
};

}  // namespace game
