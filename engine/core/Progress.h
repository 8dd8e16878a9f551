#pragma once
#include <algorithm>

namespace engine {

// Moves a 0..1 progress `t` on by one step of `dt` seconds of something that
// lasts `duration` seconds, and returns the blend weight (t clamped to 0..1).
// `t` itself may pass 1, which is how callers see that it is over. A duration
// of zero or less finishes at once instead of dividing by it.
inline float AdvanceProgress(float& t, float dt, float duration) {
    t += duration > 0 ? dt / duration : 1.0f;
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace engine
