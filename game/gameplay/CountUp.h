#pragma once
#include <string>

namespace game {

// The arithmetic both result panels share when they count a reward up on
// screen. Display only: the cash is credited before any count-up runs.
class CountUp {
public:
    // Linear blend from `from` to `to` at `weight`.
    static float Blend(float from, float to, float weight);
    // Amounts are shown rounded up, as plain decimal integers.
    static int RoundUp(float value);
    static std::string Shown(float value);
};

}  // namespace game
