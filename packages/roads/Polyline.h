#pragma once
#include <vector>

#include "engine/core/Vector3.h"

namespace packages {

// A line through points on the ground (y is carried along but the
// measurements are flat: x and z only). Roads, lanes and routes are
// polylines; everything that walks along one measures distance from its
// first point.
class Polyline {
public:
    Polyline() = default;
    explicit Polyline(std::vector<engine::Vector3> points);

    const std::vector<engine::Vector3>& points() const { return points_; }
    bool empty() const { return points_.size() < 2; }
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // Distance from the start to point i.
    float DistanceAt(size_t i) const { return cumulative_[i]; }

    // The point at `distance` along the line (clamped to its ends).
    engine::Vector3 PointAt(float distance) const;
    // Unit direction of travel at `distance` (flat).
    engine::Vector3 DirectionAt(float distance) const;
    // The point `offset` metres to the right of the line at `distance`
    // (negative: to the left), looking along the line.
    engine::Vector3 OffsetPointAt(float distance, float offset) const;
    // The part of the line between two distances (from > to gives it reversed).
    Polyline Slice(float from, float to) const;
    // The whole line shifted sideways by `offset` (right positive). Corners are
    // mitred, so a lane beside a bent road keeps its distance from it.
    Polyline Offset(float offset) const;
    Polyline Reversed() const;
    // Nearest point on the line to `p` (flat): its distance along the line and
    // the flat distance from `p`.
    struct Projection {
        float along = 0;
        float distance = 0;
    };
    Projection Project(const engine::Vector3& p) const;
    // Points every `step` metres (and the last one), for drawing and driving.
    std::vector<engine::Vector3> Sample(float step) const;

    // Right-hand normal of a flat direction: (z, -x).
    static engine::Vector3 RightOf(const engine::Vector3& direction);
    // Distance between two points seen from above (x and z only).
    static float FlatDistance(const engine::Vector3& a, const engine::Vector3& b);
    // The change of heading from one flat direction to another, degrees in
    // (-180, 180], positive turning right (clockwise seen from above).
    static float TurnBetween(const engine::Vector3& from, const engine::Vector3& to);
    // Heading in degrees about y of a flat direction (0 = +z, 90 = +x).
    static float YawOf(const engine::Vector3& direction);
    static engine::Vector3 DirectionOfYaw(float yawDegrees);

private:
    size_t SegmentAt(float distance) const;
    std::vector<engine::Vector3> points_;
    std::vector<float> cumulative_;
};

}  // namespace packages
