/*
 * Measures, cuts and shifts lines on the ground, with distance taken in x and z alone while y is
 * carried along. The constructor removes near-repeats and stores the running length next to the
 * points; lookups by distance go through SegmentAt, which searches that table. Slice, Offset and
 * Reversed pass new points through the constructor, so the table is rebuilt with them.
 */
#include "packages/roads/Polyline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace packages {

using engine::Vector3;

namespace {
Vector3 FlatDirection(const Vector3& a, const Vector3& b) {
    Vector3 d{b.x - a.x, 0, b.z - a.z};
    return d.Normalized();
}
}  // namespace

// cumulative_ matches points_ entry for entry and starts at 0: points at x = 0, 3, 3, 7 keep 0, 3,
// 7 and give lengths 0, 3, 7. points() can thus be shorter than the input, and a step straight up
// is dropped too.
Polyline::Polyline(std::vector<Vector3> points) {
    // Repeated points would give segments without a direction.
    for (const Vector3& p : points)
        if (points_.empty() || FlatDistance(points_.back(), p) > 1e-4f) points_.push_back(p);
    cumulative_.reserve(points_.size());
    float total = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total += FlatDistance(points_[i - 1], points_[i]);
        cumulative_.push_back(total);
    }
}

// Needs two points or more, or size() - 2 wraps round; the callers check first. With lengths 0, 3,
// 7 a distance of 3 gives segment 1, the one that starts there, and 7 is held back to segment 1 as
// well.
size_t Polyline::SegmentAt(float distance) const {
    // The segment [i, i+1] holding the distance.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    return std::min(i, points_.size() - 2);
}

Vector3 Polyline::PointAt(float distance) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    distance = std::clamp(distance, 0.0f, length());
    size_t i = SegmentAt(distance);
    float seg = cumulative_[i + 1] - cumulative_[i];
    float t = seg > 0 ? (distance - cumulative_[i]) / seg : 0;
    return Vector3::Lerp(points_[i], points_[i + 1], t);
}

Vector3 Polyline::DirectionAt(float distance) const {
    if (points_.size() < 2) return Vector3::Forward();
    distance = std::clamp(distance, 0.0f, length());
    size_t i = SegmentAt(distance);
    return FlatDirection(points_[i], points_[i + 1]);
}

// Uses one segment's normal, so the point jumps sideways at a bend; Offset mitres the corner
// instead.
Vector3 Polyline::OffsetPointAt(float distance, float offset) const {
    return PointAt(distance) + RightOf(DirectionAt(distance)) * offset;
}

Polyline Polyline::Slice(float from, float to) const {
    if (points_.size() < 2) return *this;
    bool reversed = from > to;
    float a = std::clamp(std::min(from, to), 0.0f, length());
    float b = std::clamp(std::max(from, to), 0.0f, length());
    std::vector<Vector3> out{PointAt(a)};
    // Strict bounds leave out points that coincide with the two cut ends, which are added on their
    // own.
    for (size_t i = 0; i < points_.size(); ++i)
        if (cumulative_[i] > a && cumulative_[i] < b) out.push_back(points_[i]);
    out.push_back(PointAt(b));
    if (reversed) std::reverse(out.begin(), out.end());
    return Polyline(std::move(out));
}

Polyline Polyline::Offset(float offset) const {
    if (points_.size() < 2) return *this;
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        Vector3 normal;
        if (i == 0) {
            normal = RightOf(FlatDirection(points_[0], points_[1]));
        } else if (i + 1 == points_.size()) {
            normal = RightOf(FlatDirection(points_[i - 1], points_[i]));
        } else {
            Vector3 n1 = RightOf(FlatDirection(points_[i - 1], points_[i]));
            Vector3 n2 = RightOf(FlatDirection(points_[i], points_[i + 1]));
            Vector3 mid = (n1 + n2).Normalized();
            // For a right-angle bend cosHalf is 0.707, so the normal grows to 1.414 and an offset
            // of 2 moves the corner by 2.83. The cap limits the growth to about 2.86 times.
            float cosHalf = Vector3::Dot(mid, n1);
            // A mitre keeps the offset exact on both sides of the corner; a
            // very sharp corner is capped so the point does not fly off.
            normal = mid * (1.0f / std::max(cosHalf, 0.35f));
        }
        out.push_back(points_[i] + normal * offset);
    }
    return Polyline(std::move(out));
}

Polyline Polyline::Reversed() const {
    std::vector<Vector3> pts(points_.rbegin(), points_.rend());
    return Polyline(std::move(pts));
}

// An empty line gives an infinite distance, so it loses to a real one in a search for the nearest.
// On a tie the earlier segment wins.
Polyline::Projection Polyline::Project(const Vector3& p) const {
    Projection best{0, std::numeric_limits<float>::infinity()};
    if (points_.empty()) return best;
    if (points_.size() == 1) return {0, FlatDistance(points_[0], p)};
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const Vector3& a = points_[i];
        const Vector3& b = points_[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        float len2 = dx * dx + dz * dz;
        float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        Vector3 q{a.x + dx * t, 0, a.z + dz * t};
        float d = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.z - q.z) * (p.z - q.z));
        if (d < best.distance) best = {cumulative_[i] + t * std::sqrt(len2), d};
    }
    return best;
}

std::vector<Vector3> Polyline::Sample(float step) const {
    std::vector<Vector3> out;
    if (points_.empty()) return out;
    if (step <= 0 || points_.size() == 1) return points_;
    float len = length();
    // Shrinks the spacing to fit: length 10 with step 3 gives n = 4 and points 2.5 apart. Bends
    // that fall between them are cut.
    int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) out.push_back(PointAt(len * static_cast<float>(i) / n));
    return out;
}

Vector3 Polyline::RightOf(const Vector3& d) {
    return {d.z, 0, -d.x};
}

float Polyline::FlatDistance(const Vector3& a, const Vector3& b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

// From 170 to -170 the raw difference is -340, which wraps to a right turn of 20.
float Polyline::TurnBetween(const Vector3& from, const Vector3& to) {
    float t = YawOf(to) - YawOf(from);
    while (t > 180) t -= 360;
    while (t <= -180) t += 360;
    return t;
}

float Polyline::YawOf(const Vector3& d) {
    return std::atan2(d.x, d.z) * 180.0f / std::numbers::pi_v<float>;
}

Vector3 Polyline::DirectionOfYaw(float yawDegrees) {
    float r = yawDegrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(r), 0, std::cos(r)};
}

}  // namespace packages
