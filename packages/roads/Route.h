#pragma once
#include <string>
#include <vector>

#include "packages/roads/PlaceLayout.h"
#include "packages/roads/Polyline.h"

namespace packages {

// A planned drive: the line to follow (a point about every metre), what
// speed each point allows, and where to stop. Speeds are in km/h.
struct Route {
    bool found = false;
    std::string error;  // why there is no route, when found is false

    Polyline line;
    std::vector<float> speedLimit;  // the road's limit at each point of `line`
    std::vector<float> curvature;   // 1 / turning radius at each point, 1/m
    std::vector<float> advised;     // min(limit, curve speed) at the planner's lateral acceleration
    float lateralAccel = 0;         // m/s², what `advised` was worked out with
    float length = 0;               // metres
    std::vector<std::string> roads;  // the roads driven, in order
    std::vector<int> edges;          // the lane graph's edges, in order (the first one in part)
    RoadPose end;                    // the pose to stop at

    // The fastest a vehicle turning at `lateralAccel` (m/s²) takes a curve of
    // this curvature: v = sqrt(a / curvature), km/h.
    static float CurveSpeed(float curvature, float lateralAccel);
    // The speed to aim for at point i: the curve speed at `lateralAccel`,
    // capped by `cap` and, when `respectLimits`, by the road's limit.
    float SpeedAt(size_t i, float lateralAccel, float cap, bool respectLimits) const;
    // How long the route takes at its advised speeds, without the time to
    // speed up and slow down (a lower bound), seconds.
    float AdvisedSeconds() const;
};

}  // namespace packages
