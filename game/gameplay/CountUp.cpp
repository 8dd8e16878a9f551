/*
 * Blends linearly and rounds up for display: from 10 to 20 at weight 0.25 gives 12.5, shown as
 * "13".
 */
#include "game/gameplay/CountUp.h"

#include <cmath>

namespace game {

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
