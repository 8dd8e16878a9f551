/*
 * Turns a route's curvature and limits into a target speed per point, and its advised speeds into
 * a travel time.
 */
#include "packages/roads/Route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace packages {

float Route::CurveSpeed(float curvature, float lateralAccel) {
    // A turning radius above 10 km counts as straight, leaving only the cap or the road's limit in
    // SpeedAt.
    if (curvature < 1e-4f) return std::numeric_limits<float>::infinity();
    return std::sqrt(std::max(lateralAccel, 0.0f) / curvature) * 3.6f;
}

float Route::SpeedAt(size_t i, float accel, float cap, bool respectLimits) const {
    if (i >= curvature.size()) return 0;
    float v = std::min(cap, CurveSpeed(curvature[i], accel));
    if (respectLimits && i < speedLimit.size()) v = std::min(v, speedLimit[i]);
    return v;
}

float Route::AdvisedSeconds() const {
    float total = 0;
    const auto& pts = line.points();
    for (size_t i = 1; i < pts.size() && i < advised.size(); ++i) {
        float ds = line.DistanceAt(i) - line.DistanceAt(i - 1);
        // The slower end sets the stretch's speed; the 1 km/h floor avoids dividing by zero.
        float v = std::max(1.0f, std::min(advised[i - 1], advised[i])) / 3.6f;
        total += ds / v;
    }
    return total;
}

}  // namespace packages
