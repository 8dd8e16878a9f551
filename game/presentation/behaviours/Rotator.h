#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/object/Component.h"

namespace game {

// Turns its object about the vertical axis: each frame by curve(t) × speed
// degrees, t being the seconds it has been running, so the curve shapes a
// spin-up, a slow-down or a sway. The object is kept level (no tilt or roll).
class Rotator : public engine::Component {
public:
    engine::AnimationCurve curve;
    float speed = 0;

protected:
    void Update() override;

private:
    float time_ = 0;
};

}  // namespace game
