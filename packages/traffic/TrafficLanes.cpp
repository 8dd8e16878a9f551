/*
 * Derives from the lane graph what traffic needs to drive it: successors, ways through junctions,
 * curve speeds, zebra crossings and zones where connectors conflict. The constructor computes all
 * of this except the conflicts, which are built junction by junction when first asked for. Its
 * steps depend on order, since the traffic flags feed the successor lists, and both feed the
 * search for ways through. DistancesTo is a separate search over the same graph, run afresh on
 * each call.
 */
#include "packages/traffic/TrafficLanes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <queue>

namespace packages {

using engine::Vector3;

namespace {

// Stands for no limit on curve speeds and for nodes not reached in distances.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
// Curvature is the heading change across this many metres either side, as
// routes measure it, so the small kinks where a road bends are not corners.
constexpr float kCurveSpan = 6.0f;
// Conflicts are looked for every metre; a zone is widened by this much so
// that the positions between two samples are covered.
constexpr float kConflictStep = 1.0f;
constexpr float kZoneMargin = 0.6f;

bool IsTrafficKind(LaneKind k) {
    return k == LaneKind::Road || k == LaneKind::Turn || k == LaneKind::Ring ||
           k == LaneKind::RingEntry || k == LaneKind::RingExit;
}

// A car's box seen from above: centre and unit heading.
struct FlatBox {
    // `along` is the position on the connector where the box was sampled, so an overlap can be
    // turned back into a zone.
    float x = 0, z = 0, dx = 0, dz = 1;
    float along = 0;
};

// Half the extent of a box of half length hl and half width hw along a unit axis.
float Reach(const FlatBox& b, float ax, float az, float hl, float hw) {
    // Along the heading this gives hl, and across it hw. At 45 degrees a box with hl 2.5 and hw 1
    // reaches about 2.47.
    return hl * std::fabs(b.dx * ax + b.dz * az) + hw * std::fabs(b.dz * ax - b.dx * az);
}

// Separating axes of two equal boxes.
bool BoxesOverlap(const FlatBox& a, const FlatBox& b, float hl, float hw) {
    float tx = b.x - a.x, tz = b.z - a.z;
    // Each box contributes its heading and the direction at right angles to it. Two rectangles are
    // apart exactly when one of these four axes shows a gap, so the first gap settles it; boxes
    // that just touch count as overlapping.
    const float axes[4][2] = {{a.dx, a.dz}, {a.dz, -a.dx}, {b.dx, b.dz}, {b.dz, -b.dx}};
    for (const auto& ax : axes) {
        float d = std::fabs(tx * ax[0] + tz * ax[1]);
        if (d > Reach(a, ax[0], ax[1], hl, hw) + Reach(b, ax[0], ax[1], hl, hw)) return false;
    }
    return true;
}

}  // namespace

bool TrafficLanes::Crossing::Contains(const Vector3& p, float radius) const {
    // Height is ignored. The radius widens the rectangle on all four sides, so its corners stay
    // square.
    Vector3 d{p.x - centre.x, 0, p.z - centre.z};
    float a = Vector3::Dot(d, along);
    float c = Vector3::Dot(d, Polyline::RightOf(along));
    return std::fabs(a) <= halfLength + radius && std::fabs(c) <= halfWidth + radius;
}

TrafficLanes::TrafficLanes(LaneGraph graph) : graph_(std::move(graph)) {
    const auto& edges = graph_.edges();
    const auto& nodes = graph_.nodes();
    const RoadGraph& roads = graph_.roads();
    size_t n = edges.size();
    // Filled before anything else, because IsConnector and the loops below read these flags.
    traffic_.assign(n, 0);
    for (size_t e = 0; e < n; ++e) traffic_[e] = IsTrafficKind(edges[e].kind) ? 1 : 0;

    next_.assign(n, {});
    for (size_t e = 0; e < n; ++e) {
        if (!traffic_[e]) continue;
        for (int o : nodes[static_cast<size_t>(edges[e].to)].out)
            if (traffic_[static_cast<size_t>(o)]) next_[e].push_back(o);
    }

    // Every way through a junction from each stop line: connectors until a
    // road lane starts, never through the same node twice (at most once
    // round the ring).
    transits_.assign(n, {});
    for (size_t e = 0; e < n; ++e) {
        if (edges[e].kind != LaneKind::Road) continue;
        std::vector<int> chain;
        // Starts with the node at the stop line, so no way circles back through it.
        std::vector<int> seen{edges[e].to};
        std::function<void(int)> walk = [&](int node) {
            for (int o : nodes[static_cast<size_t>(node)].out) {
                if (!IsConnector(o)) continue;
                chain.push_back(o);
                const std::vector<int>& after = next_[static_cast<size_t>(o)];
                // A way ends at the first connector that a road lane follows, even if more
                // connectors leave the same node. If connector a leads to b and c, and both reach
                // roads, the ways are {a, b} and {a, c}.
                bool toRoad = std::any_of(after.begin(), after.end(), [&](int a) {
                    return edges[static_cast<size_t>(a)].kind == LaneKind::Road;
                });
                int to = edges[static_cast<size_t>(o)].to;
                if (toRoad) {
                    transits_[e].push_back(chain);
                } else if (std::find(seen.begin(), seen.end(), to) == seen.end() &&
                           chain.size() < 32) {
                    seen.push_back(to);
                    walk(to);
                    // Taken off again, as is the connector below, so that sibling branches may
                    // pass through the same node.
                    seen.pop_back();
                }
                chain.pop_back();
            }
        };
        walk(edges[e].to);
    }

    // Speeds, a metre at a time.
    curve_.assign(n, {});
    for (size_t e = 0; e < n; ++e) {
        if (!traffic_[e]) continue;
        int ei = static_cast<int>(e);
        float len = edges[e].length();
        // A lane of 10.4 m gets 12 samples, at 0 to 10 and a last one held at 10.4.
        int count = static_cast<int>(std::ceil(len)) + 1;
        curve_[e].resize(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            float s = std::min(static_cast<float>(k), len);
            // The window shrinks at the lane's ends: 3 m into a long lane it runs from 0 to 9, and
            // the turn is divided by those 9 m.
            float a = std::max(0.0f, s - kCurveSpan), b = std::min(len, s + kCurveSpan);
            float turn = std::fabs(Polyline::TurnBetween(DirectionOn(ei, a), DirectionOn(ei, b)));
            // A turn of 30 degrees over 12 m is 0.524 / 12 = 0.044 per metre, a radius of about 23
            // m. Windows of half a metre or less count as straight, as too short to divide by.
            float curvature = b - a > 0.5f ? turn / kDeg / (b - a) : 0;
            // Solves v² times curvature = kLateralAccel for v, so a bend four times as tight
            // halves the speed. Radii of 10 km or more count as straight, which also avoids
            // dividing by zero.
            float v = curvature > 1e-4f ? std::sqrt(kLateralAccel / curvature) : kInf;
            curve_[e][static_cast<size_t>(k)] = v;
        }
    }

    // Zebra crossings over road lanes.
    crossings_.assign(n, {});
    for (size_t e = 0; e < n; ++e) {
        if (edges[e].kind != LaneKind::Road) continue;
        const Road& road = roads.roads()[static_cast<size_t>(edges[e].road)];
        for (float at : road.crossings) {
            Vector3 centre = roads.PointOnRoad(edges[e].road, at, 0);
            Polyline::Projection pr = edges[e].line.Project(centre);
            // A road's crossings are tried on each of its lanes, including those on other
            // stretches, whose nearest point is far off. On a 7 m wide road, lanes more than 4 m
            // from the centre of the crossing are dropped.
            if (pr.distance > road.width() * 0.5f + 0.5f) continue;
            if (pr.along < 0 || pr.along > edges[e].length()) continue;
            Crossing c;
            // The range may reach past either end of the lane when the crossing lies close to it.
            c.from = pr.along - kCrossingHalfLength;
            c.to = pr.along + kCrossingHalfLength;
            c.centre = centre;
            c.along = roads.DirectionOnRoad(edges[e].road, at);
            c.halfLength = kCrossingHalfLength;
            c.halfWidth = road.width() * 0.5f + 1.0f;
            crossings_[e].push_back(c);
        }
    }

    // Two lists per road, forward lanes first: road 3 has its forward lanes at 6 and the others at
    // 7.
    roadLanes_.assign(roads.roads().size() * 2, {});
    for (size_t e = 0; e < n; ++e)
        if (edges[e].kind == LaneKind::Road)
            roadLanes_[static_cast<size_t>(edges[e].road) * 2 + (edges[e].forward ? 0 : 1)]
                .push_back(static_cast<int>(e));

    junctionEdges_.assign(roads.junctions().size(), {});
    for (size_t e = 0; e < n; ++e)
        if (IsConnector(static_cast<int>(e)))
            junctionEdges_[static_cast<size_t>(edges[e].junction)].push_back(static_cast<int>(e));
    conflictsBuilt_.assign(roads.junctions().size(), 0);
    // Sized here so that building one junction's conflicts later leaves references to other
    // junctions' lists valid.
    conflicts_.assign(n, {});
}

bool TrafficLanes::IsTraffic(int e) const {
    // The range is tested before the lookup, so -1 or a number past the end is simply not traffic.
    return e >= 0 && static_cast<size_t>(e) < traffic_.size() && traffic_[static_cast<size_t>(e)];
}

bool TrafficLanes::IsConnector(int e) const {
    return IsTraffic(e) && edge(e).kind != LaneKind::Road && edge(e).junction >= 0;
}

const std::vector<int>& TrafficLanes::RoadLanes(int road, bool forward) const {
    static const std::vector<int> none;
    // A negative road gives a meaningless index here, which is why the sign is tested before it is
    // used.
    size_t i = static_cast<size_t>(road) * 2 + (forward ? 0 : 1);
    return road >= 0 && i < roadLanes_.size() ? roadLanes_[i] : none;
}

float TrafficLanes::CurveSpeed(int e, float along) const {
    const std::vector<float>& v = curve_[static_cast<size_t>(e)];
    // Lanes that carry no traffic have no samples and report 0.
    if (v.empty()) return 0;
    // Takes the nearest sample, so 10.6 reads the one at 11; positions off the lane use the first
    // or last.
    int k = static_cast<int>(std::lround(along));
    return v[static_cast<size_t>(std::clamp(k, 0, static_cast<int>(v.size()) - 1))];
}

float TrafficLanes::AdvisedSpeed(int e, float along) const {
    // The limit is converted from km/h to m/s: 50 becomes 13.9.
    return std::min(edge(e).speedLimit / 3.6f, CurveSpeed(e, along));
}

Vector3 TrafficLanes::PointOn(int e, float along) const {
    const Polyline& line = edge(e).line;
    float len = line.length();
    // Off either end the lane continues straight. `along` is negative here, so adding it steps
    // backwards.
    if (along < 0) return line.PointAt(0) + line.DirectionAt(0) * along;
    if (along > len) return line.PointAt(len) + line.DirectionAt(len) * (along - len);
    return line.PointAt(along);
}

Vector3 TrafficLanes::DirectionOn(int e, float along) const {
    const Polyline& line = edge(e).line;
    return line.DirectionAt(std::clamp(along, 0.0f, line.length()));
}

const std::vector<TrafficLanes::Conflict>& TrafficLanes::Conflicts(int e) const {
    int j = edge(e).junction;
    // The first question about a connector builds the conflicts for its whole junction; later ones
    // just read the list.
    if (j >= 0 && !conflictsBuilt_[static_cast<size_t>(j)]) BuildConflicts(j);
    return conflicts_[static_cast<size_t>(e)];
}

void TrafficLanes::BuildConflicts(int junction) const {
    conflictsBuilt_[static_cast<size_t>(junction)] = 1;
    const std::vector<int>& list = junctionEdges_[static_cast<size_t>(junction)];
    const float hl = kBoxLength * 0.5f, hw = kBoxWidth * 0.5f;
    // The full diagonal of a box. Two boxes whose centres are farther apart than this cannot
    // touch, whatever their headings.
    const float reach = 2 * std::sqrt(hl * hl + hw * hw);
    // Each connector swept from half a box before its start to half a box
    // past its end, with its bounds for a quick rejection.
    struct Sweep {
        std::vector<FlatBox> boxes;
        float minX = kInf, minZ = kInf, maxX = -kInf, maxZ = -kInf;
    };
    std::vector<Sweep> sweeps(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        int e = list[i];
        float len = Length(e);
        // The extra step in the limit lets one sample land on or past the end, and the min below
        // puts it exactly there.
        for (float s = -hl; s < len + hl + kConflictStep; s += kConflictStep) {
            float at = std::min(s, len + hl);
            Vector3 p = PointOn(e, at), d = DirectionOn(e, at);
            sweeps[i].boxes.push_back({p.x, p.z, d.x, d.z, at});
            sweeps[i].minX = std::min(sweeps[i].minX, p.x);
            sweeps[i].maxX = std::max(sweeps[i].maxX, p.x);
            sweeps[i].minZ = std::min(sweeps[i].minZ, p.z);
            sweeps[i].maxZ = std::max(sweeps[i].maxZ, p.z);
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t k = i + 1; k < list.size(); ++k) {
            int a = list[i], b = list[k];
            const LaneEdge& ea = edge(a);
            const LaneEdge& eb = edge(b);
            // These would overlap where they join without their traffic crossing. Connectors that
            // share a start or an end are still compared.
            if (ea.to == eb.from || eb.to == ea.from) continue;  // one follows the other
            const Sweep& sa = sweeps[i];
            const Sweep& sb = sweeps[k];
            // The bounds hold box centres, so `reach` is added to allow for the boxes' own size.
            if (sa.minX - reach > sb.maxX || sb.minX - reach > sa.maxX ||
                sa.minZ - reach > sb.maxZ || sb.minZ - reach > sa.maxZ)
                continue;
            // Starts inside out, so that the first overlap sets both ends. If it is still so after
            // the loops, the two never met.
            Zone za{kInf, -kInf}, zb{kInf, -kInf};
            for (const FlatBox& pa : sa.boxes) {
                for (const FlatBox& pb : sb.boxes) {
                    float dx = pa.x - pb.x, dz = pa.z - pb.z;
                    if (dx * dx + dz * dz > reach * reach) continue;
                    if (!BoxesOverlap(pa, pb, hl, hw)) continue;
                    // One range spans all overlaps, so connectors that meet twice get a single
                    // zone that includes the stretch between.
                    za = {std::min(za.from, pa.along), std::max(za.to, pa.along)};
                    zb = {std::min(zb.from, pb.along), std::max(zb.to, pb.along)};
                }
            }
            if (za.from > za.to) continue;
            za = {za.from - kZoneMargin, za.to + kZoneMargin};
            zb = {zb.from - kZoneMargin, zb.to + kZoneMargin};
            // Entered on both sides with the zones swapped, so each connector finds its own zone
            // in `mine`.
            conflicts_[static_cast<size_t>(a)].push_back({b, za, zb});
            conflicts_[static_cast<size_t>(b)].push_back({a, zb, za});
        }
    }
}

// Searches backwards from `p` with Dijkstra's method, following incoming lanes, so each result is
// the driving distance from that node towards `p`. Nodes with no way there stay at infinity.
std::vector<float> TrafficLanes::DistancesTo(const Vector3& p, float radius) const {
    const auto& nodes = graph_.nodes();
    std::vector<float> dist(nodes.size(), kInf);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    // Nodes that touch no traffic lane are left out, or one of them could be picked as nearest and
    // lead nowhere.
    auto onTraffic = [&](const LaneNode& n) {
        return std::any_of(n.in.begin(), n.in.end(), [&](int e) { return IsTraffic(e); }) ||
               std::any_of(n.out.begin(), n.out.end(), [&](int e) { return IsTraffic(e); });
    };
    int nearest = -1;
    float nearestD = kInf;
    for (size_t v = 0; v < nodes.size(); ++v) {
        if (!onTraffic(nodes[v])) continue;
        float d = Polyline::FlatDistance(nodes[v].position, p);
        if (d < nearestD) {
            nearestD = d;
            nearest = static_cast<int>(v);
        }
        if (d <= radius) {
            // Each node within the radius starts with its straight distance to `p`, which a route
            // through another may still lower: 30 becomes 25 if a node at 5 is 20 m further on.
            dist[v] = d;
            open.push({d, static_cast<int>(v)});
        }
    }
    // With nothing in the radius, the closest traffic node is the one start, its gap to `p`
    // included.
    if (open.empty() && nearest >= 0) {
        dist[static_cast<size_t>(nearest)] = nearestD;
        open.push({nearestD, nearest});
    }
    while (!open.empty()) {
        auto [d, v] = open.top();
        open.pop();
        // A node is queued again whenever its distance drops, and the older, longer entries are
        // passed over here.
        if (d > dist[static_cast<size_t>(v)]) continue;
        for (int in : nodes[static_cast<size_t>(v)].in) {
            if (!IsTraffic(in)) continue;
            int from = edge(in).from;
            float nd = d + Length(in);
            if (nd < dist[static_cast<size_t>(from)]) {
                dist[static_cast<size_t>(from)] = nd;
                open.push({nd, from});
            }
        }
    }
    return dist;
}

}  // namespace packages
