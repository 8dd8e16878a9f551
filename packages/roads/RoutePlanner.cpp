/*
 * Turns a start pose and a slot name into a drivable line. Plan finds the slot's node and the lane
 * under the start, Search runs A* between them over the lane edges, and Assemble joins the chosen
 * edges, bends the end into the slot's pose and resamples the result with a limit, curvature and
 * advised speed per point. Between does the same from another slot's pose. Search writes to
 * buffers that outlive the call even though it is const, so two searches on one planner must not
 * overlap.
 */
#include "packages/roads/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>
#include <sstream>

namespace packages {

using engine::Vector3;

namespace {

// Routes are resampled this often, and curvature is measured over this
// much line either side of a point (long enough that the small kinks where
// a road bends do not read as sharp corners).
constexpr float kStep = 1.0f;
constexpr float kCurveWindow = 6.0f;
// The last metres before a slot blend from the lane into the slot's pose.
constexpr float kApproach = 12.0f;

// The angle between two flat directions, radians.
float AngleBetween(const Vector3& a, const Vector3& b) {
    return std::fabs(Polyline::TurnBetween(a, b)) * std::numbers::pi_v<float> / 180.0f;
}

Route Failure(std::string why) {
    Route r;
    r.error = std::move(why);
    return r;
}

// A line built edge by edge, with the speed limit of each stretch.
struct Trace {
    std::vector<Vector3> points;
    std::vector<std::pair<float, float>> limits;  // (distance where a stretch ends, km/h)
    float length = 0;

    // Skips a point less than a millimetre from the last one, so the shared end point of two
    // joined edges appears once and no piece has zero length.
    void Add(const Vector3& p) {
        if (!points.empty()) {
            float d = Polyline::FlatDistance(points.back(), p);
            if (d < 1e-3f) return;
            length += d;
        }
        points.push_back(p);
    }
    void AddLine(const Polyline& line, float limit) {
        for (const Vector3& p : line.points()) Add(p);
        limits.emplace_back(length, limit);
    }
    // The caller's hint only moves forward, so s must not decrease between calls that share it.
    // With stretches ending at 40 m (50 km/h) and 100 m (30 km/h), s = 40 still gives 50 and s =
    // 41 gives 30.
    float LimitAt(float s, size_t& hint) const {
        while (hint + 1 < limits.size() && limits[hint].first < s) ++hint;
        return limits.empty() ? 0 : limits[hint].second;
    }
};

}  // namespace

std::vector<int> RoutePlanner::Search(int start, float along, int target) const {
    const auto& nodes = graph_.nodes();
    const auto& edges = graph_.edges();
    if (cost_.size() != nodes.size()) {
        cost_.assign(nodes.size(), 0);
        via_.assign(nodes.size(), -1);
        seen_.assign(nodes.size(), 0);
        done_.assign(nodes.size(), 0);
        search_ = 0;
    }
    // Each search has its own number, and a node's entries count only when stamped with it, which
    // saves clearing the buffers every time. When the counter wraps to 0, the value of a cleared
    // stamp, the stamps are wiped and counting restarts at 1.
    if (++search_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(done_.begin(), done_.end(), 0);
        search_ = 1;
    }

    const LaneEdge& first = edges[static_cast<size_t>(start)];
    // The share of the first edge still to be driven: starting 20 m along a 50 m edge leaves 0.6
    // of its cost.
    float rest = first.length() > 0 ? std::max(0.0f, first.length() - along) / first.length() : 0;
    int origin = first.to;
    const Vector3 goal = nodes[static_cast<size_t>(target)].position;
    // Converts km/h to m/s, so the estimate is in seconds like the edge costs. It must not exceed
    // the real cost, or the search could stop at a slower route; the floor of 1 avoids dividing by
    // zero.
    const float fastest = std::max(graph_.maxSpeedLimit(), 1.0f) / 3.6f;
    auto estimate = [&](int n) {
        return Polyline::FlatDistance(nodes[static_cast<size_t>(n)].position, goal) / fastest;
    };

    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // The search starts at the far end of the first edge, since a vehicle on a lane has to follow
    // it to there.
    cost_[static_cast<size_t>(origin)] = first.cost * rest;
    via_[static_cast<size_t>(origin)] = start;
    seen_[static_cast<size_t>(origin)] = search_;
    open.emplace(cost_[static_cast<size_t>(origin)] + estimate(origin), origin);
    while (!open.empty()) {
        int n = open.top().second;
        open.pop();
        // A node is queued again whenever a cheaper way to it turns up. The cheapest entry comes
        // out first, and the older ones are dropped here.
        if (done_[static_cast<size_t>(n)] == search_) continue;
        done_[static_cast<size_t>(n)] = search_;
        if (n == target) break;
        for (int id : nodes[static_cast<size_t>(n)].out) {
            const LaneEdge& e = edges[static_cast<size_t>(id)];
            size_t m = static_cast<size_t>(e.to);
            float c = cost_[static_cast<size_t>(n)] + e.cost;
            if (seen_[m] == search_ && c >= cost_[m]) continue;
            seen_[m] = search_;
            cost_[m] = c;
            via_[m] = id;
            open.emplace(c + estimate(e.to), e.to);
        }
    }
    if (seen_[static_cast<size_t>(target)] != search_) return {};
    std::vector<int> path;
    int n = target;
    // Walks back from the target through the edge that reached each node, until the start edge. If
    // the target is the start edge's own end, the path is that single edge. The guard bounds the
    // walk by the number of edges.
    for (size_t guard = 0; guard <= edges.size(); ++guard) {
        int id = via_[static_cast<size_t>(n)];
        path.push_back(id);
        if (n == origin && id == start) break;
        n = edges[static_cast<size_t>(id)].from;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

Route RoutePlanner::Assemble(const std::vector<int>& path, float along, const PlaceSlot& slot,
                             const Options& options) const {
    const auto& edges = graph_.edges();
    const RoadGraph& roads = graph_.roads();
    Route route;
    route.found = true;
    route.edges = path;
    route.end = slot.pose;
    route.lateralAccel = options.lateralAccel;

    Trace trace;
    for (size_t k = 0; k < path.size(); ++k) {
        const LaneEdge& e = edges[static_cast<size_t>(path[k])];
        trace.AddLine(k == 0 ? e.line.Slice(along, e.length()) : e.line, e.speedLimit);
        if (e.road >= 0 && (e.kind == LaneKind::Road || e.kind == LaneKind::LaneChange)) {
            const std::string& name = roads.roads()[e.road].name;
            // A name is added only when it differs from the last one, so a road made of many edges
            // is listed once in a row but again if the route comes back to it.
            if (route.roads.empty() || route.roads.back() != name) route.roads.push_back(name);
        }
    }
    float lastLimit = trace.limits.empty() ? LaneGraph::kLotSpeedLimit : trace.limits.back().second;

    // From the lane into the slot's pose, when the pose is not on the lane.
    Vector3 poseDir = Polyline::DirectionOfYaw(slot.pose.yaw);
    Polyline lane(trace.points);
    float len = lane.length();
    bool offLane =
        lane.empty() || Polyline::FlatDistance(lane.PointAt(len), slot.pose.position) > 0.1f ||
        AngleBetween(lane.DirectionAt(len), poseDir) > 2.0f * std::numbers::pi_v<float> / 180;
    if (offLane) {
        // The blend takes the last 12 m, or half of a shorter line: a 100 m line is kept up to 88
        // m, a 10 m line up to 5 m.
        float back = std::min(kApproach, len * 0.5f);
        Trace blended;
        if (len > 0) {
            blended.points = lane.Slice(0, len - back).points();
            blended.length = len - back;
            // Stretch ends are distances from the route's start, so they still hold for the part
            // that is kept.
            blended.limits = trace.limits;
        } else {
            blended.Add(slot.pose.position);
        }
        Vector3 from = len > 0 ? lane.PointAt(len - back) : slot.pose.position;
        Vector3 dir = len > 0 ? lane.DirectionAt(len - back) : poseDir;
        blended.AddLine(LaneGraph::Curve(from, dir, slot.pose.position, poseDir), lastLimit);
        trace = std::move(blended);
    }
    // A line needs two points to have a direction, so a start right on the slot gets a second
    // point one centimetre ahead.
    if (trace.points.size() < 2) trace.Add(slot.pose.position + poseDir * 0.01f);
    trace.limits.back().first = std::numeric_limits<float>::infinity();

    // Even points about a metre apart, with each point's limit and curvature.
    Polyline raw(trace.points);
    route.length = raw.length();
    // Rounding up keeps the spacing at a metre or less and lands the last point on the end: 10.4 m
    // gives 11 pieces of about 0.95 m.
    int n = std::max(1, static_cast<int>(std::ceil(route.length / kStep)));
    std::vector<Vector3> pts;
    pts.reserve(static_cast<size_t>(n) + 1);
    size_t hint = 0;
    for (int i = 0; i <= n; ++i) {
        float s = route.length * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(raw.PointAt(s));
        route.speedLimit.push_back(trace.LimitAt(s, hint));
    }
    route.line = Polyline(pts);
    const auto& p = route.line.points();
    // Limits are read by point index, so their count has to match the points the line really
    // holds.
    if (p.size() != route.speedLimit.size()) route.speedLimit.resize(p.size(), lastLimit);
    float spacing = route.length / static_cast<float>(n);
    // The window in points rather than metres: 6 at a spacing of 1 m, 12 at 0.5 m.
    int w = std::max(1, static_cast<int>(std::lround(kCurveWindow / std::max(spacing, 1e-3f))));
    route.curvature.assign(p.size(), 0);
    for (size_t i = 0; i < p.size(); ++i) {
        size_t a = i >= static_cast<size_t>(w) ? i - static_cast<size_t>(w) : 0;
        size_t b = std::min(p.size() - 1, i + static_cast<size_t>(w));
        if (a == i || b == i) continue;
        Vector3 in = p[i] - p[a], out = p[b] - p[i];
        float arc =
            0.5f * (Polyline::FlatDistance(p[i], p[a]) + Polyline::FlatDistance(p[b], p[i]));
        // The turn between the chords before and after the point, divided by their mean length, in
        // radians per metre. A right angle with 6 m either side gives 1.57 / 6 = 0.26, a radius of
        // about 3.8 m.
        route.curvature[i] = arc > 0 ? AngleBetween(in, out) / arc : 0;
    }
    // The ends have no window on one side: they take their neighbour's.
    for (size_t i = 0; i < p.size() && i < static_cast<size_t>(w); ++i)
        route.curvature[i] = route.curvature[std::min(p.size() - 1, static_cast<size_t>(w))];
    // With 20 points and a window of 6, points 14 to 19 copy point 13, the last with a full window
    // behind and ahead.
    for (size_t i = p.size() - std::min(p.size(), static_cast<size_t>(w)); i < p.size(); ++i)
        route.curvature[i] = route.curvature[p.size() > static_cast<size_t>(w) + 1
                                                 ? p.size() - 1 - static_cast<size_t>(w)
                                                 : 0];
    route.advised.resize(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        route.advised[i] =
            route.SpeedAt(i, options.lateralAccel, std::numeric_limits<float>::infinity(), true);
    return route;
}

Route RoutePlanner::Plan(const RoadPose& from, const std::string& slotRef,
                         const Options& options) const {
    const PlaceSlot* slot = nullptr;
    std::string error;
    // A negative node means the name did not resolve and the error says why; the slot pointer is
    // used only once this has passed.
    int target = graph_.SlotNode(slotRef, &slot, &error);
    if (target < 0) return Failure(error);
    LaneGraph::Position at = graph_.Locate(from, options.maxJoinAngle, options.maxJoinDistance);
    if (at.edge < 0) {
        std::ostringstream why;
        why << "no lane within " << options.maxJoinDistance << " m of (" << from.position.x << ", "
            << from.position.z << ") runs the way it faces (heading " << from.yaw << "°)";
        return Failure(why.str());
    }
    std::vector<int> path = Search(at.edge, at.along, target);
    if (path.empty())
        return Failure("no legal route from " + graph_.Describe(at.edge) + " to " + slotRef);
    return Assemble(path, at.along, *slot, options);
}

Route RoutePlanner::Between(const std::string& fromSlot, const std::string& toSlot,
                            const Options& options) const {
    std::string error;
    const PlaceSlot* start = PlaceLayout::Find(graph_.places(), fromSlot, &error);
    if (!start) return Failure(error);
    // The start slot's pose is treated like a vehicle's, so it too must lie within the join
    // distance and angle of a lane.
    return Plan(start->pose, toSlot, options);
}

}  // namespace packages
