/*
 * Arithmetic for a number that counts up: Advance turns time into a weight, Blend applies it
 * between two values, and Shown rounds up, so 33.3 reads as 34.
 */
#include "game/results/CountUp.h"

#include <algorithm>
#include <cmath>

namespace game {

// The caller's t may pass 1; only the returned weight is clamped. A duration of zero or less
// finishes at once.
float CountUp::Advance(float& t, float dt, float duration) {
    if (duration > 0) {
        t += dt / duration;
    } else {
        t = 1;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

float CountUp::Blend(float from, float to, float weight) {
    return from + (to - from) * weight;
}

int CountUp::RoundUp(float value) {
    return static_cast<int>(std::ceil(value));
}

std::string CountUp::Shown(float value) {
    return std::to_string(RoundUp(value));
}

}  // namespace game
