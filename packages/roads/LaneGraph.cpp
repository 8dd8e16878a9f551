/*
 * Turns a road graph and its place layouts into a directed graph of lane edges between nodes, puts
 * a travel cost on each edge, and answers queries about places and poses on the result. Builder
 * holds the working state: base lines, one per road lane or lot lane, which are cut at collected
 * distances; the cuts become nodes and the stretches between them become edges. Lot lanes are tied
 * in by aliasing their end nodes to nodes of the lanes they join, and junctions and roundabouts
 * then add curves between lane ends. The stages read indexes left by earlier ones, so Build has to
 * run them in its order. Faults in the input are gathered as text while building carries on, and
 * Build finally renumbers the nodes that remain.
 */
#include "packages/roads/LaneGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace packages {

using engine::Vector3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Cuts closer than this share one node.
constexpr float kCutMerge = 0.05f;
// Curves are sampled about this often.
constexpr float kCurveStep = 1.0f;
// A lane change runs this far along the road, one zone every kChangeEvery.
constexpr float kChangeLength = 40.0f;
// Counted from zone start to zone start, so 10 m lie between the end of one zone and the start of
// the next.
constexpr float kChangeEvery = 50.0f;
// Measured along the lane's own line, which already begins clear of the junction.
constexpr float kChangeFirst = 20.0f;
// Turn classes by the change of heading, degrees.
constexpr float kStraightBelow = 35.0f;
// ConnectJunction drops any pair of arms that bends more sharply than this.
constexpr float kUTurnAbove = 150.0f;

}  // namespace

// A turn between legs of unequal length runs straight along the longer leg
// first, then round a near circular arc whose handles follow the corner the
// two directions make (so its tightest point is as wide as the corner
// allows); parallel directions give a smooth S.
Polyline LaneGraph::Curve(const Vector3& p0, const Vector3& d0, const Vector3& p3,
                          const Vector3& d3) {
    // q0 and q3 are the ends of the curved part. They stay at p0 and p3 unless a usable corner is
    // found below, in which case one of them slides along its direction and a straight run fills
    // the gap.
    Vector3 q0 = p0, q3 = p3;
    float chord = Polyline::FlatDistance(p0, p3);
    float k0 = chord / 3, k3 = chord / 3;
    // The directions must be unit vectors for the dot product to be a cosine. The clamp absorbs
    // rounding such as 1.0000001, for which acos would return NaN.
    float theta = std::acos(std::clamp(Vector3::Dot(d0, d3), -1.0f, 1.0f));
    // The flat cross product of the directions: near zero when they are parallel and have no
    // single crossing point, so the division below is skipped.
    float det = d0.x * d3.z - d0.z * d3.x;
    if (std::fabs(det) > 1e-3f && theta > 0.05f && theta < 2.9f) {
        Vector3 w = p3 - p0;
        // Solves p0 + d0 * t = p3 - d3 * u on the ground: t is the distance from the start to the
        // corner, u the distance from the corner to the end. Both must be positive, or the corner
        // would lie behind the start or past the end.
        float t = (w.x * d3.z - w.z * d3.x) / det;
        float u = (d0.x * w.z - d0.z * w.x) / det;
        if (t > 0 && u > 0) {
            // An arc touching both directions needs equal legs, so the shorter one sets its size.
            // With t = 30 and u = 10 the line runs 20 m straight and then turns within the last 10
            // m before the corner.
            float leg = std::min(t, u);
            q0 = p0 + d0 * (t - leg);
            q3 = p3 - d3 * (u - leg);
            // A circular arc has radius leg / tan(theta / 2), and the cubic that matches it has
            // handles of 4/3 * tan(theta / 4) radii. For a right angle f is about 0.552, so a 10 m
            // leg gets 5.52 m handles.
            float f = (4.0f / 3.0f) * std::tan(theta / 4) / std::tan(theta / 2);
            k0 = k3 = leg * f;
            chord = Polyline::FlatDistance(q0, q3);
        }
    }
    // Keeps the handles in proportion to the gap they span: too short gives a kink at the ends,
    // too long makes the curve overshoot. With coinciding ends chord is 0 and so are the handles.
    k0 = std::clamp(k0, 0.1f * chord, chord);
    k3 = std::clamp(k3, 0.1f * chord, chord);
    Vector3 q1 = q0 + d0 * k0, q2 = q3 - d3 * k3;
    std::vector<Vector3> pts;
    // Samples from a up to but not including b, as the next piece supplies b. When a and b
    // coincide n is 0, so nothing is added and nothing is divided by zero.
    auto straight = [&](const Vector3& a, const Vector3& b) {
        int n = static_cast<int>(std::ceil(Polyline::FlatDistance(a, b) / kCurveStep));
        for (int i = 0; i < n; ++i)
            pts.push_back(Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n)));
    };
    straight(p0, q0);
    // The path over the handles is never shorter than the curve itself, so a step count taken from
    // it keeps the average spacing within kCurveStep.
    float approx = Polyline::FlatDistance(q0, q1) + Polyline::FlatDistance(q1, q2) +
                   Polyline::FlatDistance(q2, q3);
    int n = std::max(4, static_cast<int>(std::ceil(approx / kCurveStep)));
    for (int i = 0; i <= n; ++i) {
        // Cubic Bezier weights, which add up to 1: s = 0 gives q0 and s = 1 gives q3.
        float s = static_cast<float>(i) / static_cast<float>(n), r = 1 - s;
        pts.push_back(q0 * (r * r * r) + q1 * (3 * r * r * s) + q2 * (3 * r * s * s) +
                      q3 * (s * s * s));
    }
    straight(q3, p3);
    // The straight run stops short of its end, so the end point is added here to make the line
    // finish on p3.
    pts.push_back(p3);
    return Polyline(std::move(pts));
}

namespace {

// Sum of the heading changes along a line, radians.
float TotalTurn(const Polyline& line) {
    // Headings are compared with height left out, and lines of fewer than three points give 0.
    // Absolute values are summed so that an S does not cancel out: 30 degrees right then 30 left
    // counts as 60, about 1.05 radians.
    const auto& p = line.points();
    float sum = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vector3 a{p[i].x - p[i - 1].x, 0, p[i].z - p[i - 1].z};
        Vector3 b{p[i + 1].x - p[i].x, 0, p[i + 1].z - p[i].z};
        sum += std::fabs(Polyline::TurnBetween(a, b)) * kPi / 180.0f;
    }
    return sum;
}

// A line the graph cuts into edges: one lane of a segment, or a lot lane.
struct Base {
    Polyline line;
    LaneEdge proto;           // kind and labels the edges cut from it carry
    std::vector<float> cuts;  // distances where nodes must be
    std::vector<float> at;    // the nodes' distances, after cutting
    // Runs parallel to `at`: nodes[i] sits at distance at[i]. The first entry is the line's start
    // and the last its end.
    std::vector<int> nodes;
    // Looks a node up by distance because a cut may have been merged into a neighbour: cuts at
    // 30.00 and 30.03 share the node at 30.00, and asking for 30.03 finds it. A tie goes to the
    // earlier node. MakeNodes must have run, since an empty list has no entry to return.
    int NodeNear(float d) const {
        size_t best = 0;
        for (size_t i = 1; i < at.size(); ++i)
            if (std::fabs(at[i] - d) < std::fabs(at[best] - d)) best = i;
        return nodes[best];
    }
};

// A resolved LaneJoin: an index into Builder::bases and a distance along that base's line.
struct Join {
    int base = -1;
    float at = 0;
};

// A planned move between two bases, each distance measured on its own base's line. Stored when the
// cuts are registered and turned into an edge once the nodes exist.
struct LaneChangeAt {
    int fromBase, toBase;
    float fromAt, toAt;
};

// The working state of one build.
struct Builder {
    // References to the copies held by the LaneGraph being built, so these must outlive the
    // Builder and stay unchanged while it works.
    const RoadGraph& g;
    const std::vector<PlaceLayout>& places;
    std::vector<Base> bases;
    std::vector<int> roadBase;              // per segment: its first lane's base
    std::vector<std::vector<int>> lotBase;  // [place][lot lane]
    std::vector<LaneNode> nodes;
    std::vector<int> alias;  // node -> the node it stands for, or -1
    std::vector<LaneEdge> edges;
    std::vector<LaneChangeAt> changes;
    std::vector<std::string> problems;

    Builder(const RoadGraph& graph, const std::vector<PlaceLayout>& layouts)
        : g(graph), places(layouts) {}

    std::string SegmentName(int s) const {
        const RoadSegment& seg = g.segments()[s];
        return g.roads()[seg.road].name + " (" + g.junctions()[seg.from].name + " to " +
               g.junctions()[seg.to].name + ")";
    }

    // Relies on MakeRoadBases storing a segment's forward lanes first and its backward lanes after
    // them. With two lanes forward and roadBase 10, forward lanes are bases 10 and 11 and backward
    // lane 0 is base 12.
    int RoadBase(int segment, bool forward, int lane) const {
        const Road& r = g.roads()[g.segments()[segment].road];
        return roadBase[segment] + (forward ? lane : r.lanesForward + lane);
    }

    // Makes one base per lane, running in the direction of travel: the centre line is offset to
    // the lane, reversed for backward lanes, then trimmed by the junction clearance at each end.
    void MakeRoadBases() {
        roadBase.assign(g.segments().size(), -1);
        for (size_t s = 0; s < g.segments().size(); ++s) {
            const RoadSegment& seg = g.segments()[s];
            const Road& road = g.roads()[seg.road];
            roadBase[s] = static_cast<int>(bases.size());
            for (int dir = 0; dir < 2; ++dir) {
                bool forward = dir == 0;
                // Named from the driver's side, so that after the reversal startClear applies at
                // distance 0 and endClear at the far end, whichever way the lane runs.
                int entry = forward ? seg.from : seg.to;
                int exit = forward ? seg.to : seg.from;
                float startClear = g.JunctionClearance(entry, static_cast<int>(s));
                float endClear = g.JunctionClearance(exit, static_cast<int>(s));
                for (int lane = 0; lane < road.Lanes(forward); ++lane) {
                    Polyline line = seg.centre.Offset(road.LaneOffset(forward, lane));
                    if (!forward) line = line.Reversed();
                    float len = line.length();
                    float a = startClear, b = len - endClear;
                    // The lane gets a 2 m stub around its middle instead of being left out,
                    // because RoadBase counts on every lane having a base. A 30 m line with
                    // clearances of 15 and 14 leaves 1 m, so it is cut from 14 to 16. Testing for
                    // lane 0 reports the problem once per direction rather than once per lane.
                    if (b - a < 2.0f) {
                        if (lane == 0)
                            problems.push_back("segment " + SegmentName(static_cast<int>(s)) +
                                               " is too short for the junctions at its ends");
                        a = len * 0.5f - 1;
                        b = len * 0.5f + 1;
                    }
                    Base base;
                    base.line = line.Slice(a, b);
                    base.proto.kind = LaneKind::Road;
                    base.proto.road = seg.road;
                    base.proto.segment = static_cast<int>(s);
                    base.proto.forward = forward;
                    base.proto.lane = lane;
                    base.proto.speedLimit = road.speedLimit;
                    bases.push_back(std::move(base));
                }
            }
        }
    }

    // Lot lanes follow the road lanes in `bases`. Their lines are kept whole, and JoinLotLanes
    // later ties their ends to other lanes.
    void MakeLotBases() {
        lotBase.resize(places.size());
        for (size_t p = 0; p < places.size(); ++p) {
            for (size_t k = 0; k < places[p].lotLanes.size(); ++k) {
                Base base;
                base.line = places[p].lotLanes[k].line;
                base.proto.kind = LaneKind::Lot;
                base.proto.place = static_cast<int>(p);
                base.proto.lotLane = static_cast<int>(k);
                base.proto.speedLimit = LaneGraph::kLotSpeedLimit;
                lotBase[p].push_back(static_cast<int>(bases.size()));
                bases.push_back(std::move(base));
            }
        }
    }

    // A problem with the join `what`; an empty name asks quietly.
    void Problem(const std::string& what, const std::string& message) {
        if (!what.empty()) problems.push_back(what + message);
    }

    // Where a join lands: a base and a distance along it. `what` names the
    // join in a problem (empty: the join was checked before).
    bool Resolve(int place, const LaneJoin& j, const std::string& what, Join& out) {
        // The result in `out` counts only when true is returned, since a join can fail after its
        // base has been filled in.
        if (j.kind == LaneJoin::Kind::RoadLane) {
            if (j.road < 0 || j.road >= static_cast<int>(g.roads().size())) {
                Problem(what, " names no road");
                return false;
            }
            const Road& road = g.roads()[j.road];
            if (j.lane < 0 || j.lane >= road.Lanes(j.forward)) {
                Problem(what, " names lane " + std::to_string(j.lane) + " of " + road.name +
                                  ", which has no such lane that way");
                return false;
            }
            int segment = g.SegmentAt(j.road, j.at).segment;
            out.base = RoadBase(segment, j.forward, j.lane);
            // `at` is measured along the road, while a base runs along its own offset, perhaps
            // reversed and trimmed. Going through the point on the ground converts one distance to
            // the other without working out each difference.
            Vector3 p = g.PointOnRoad(j.road, j.at, road.LaneOffset(j.forward, j.lane));
            Polyline::Projection pr = bases[out.base].line.Project(p);
            // Points off the trimmed ends project onto the nearest end. If a straight forward lane
            // starts 12 m along the road, a join at 11.5 lands on its start, 0.5 m away, but one
            // at 5 is 7 m away and is refused.
            if (pr.distance > 1.0f) {
                Problem(what, " joins " + road.name + " at " +
                                  std::to_string(static_cast<int>(j.at)) +
                                  " m, inside a junction (lanes end at the stop lines)");
                return false;
            }
            out.at = pr.along;
            return true;
        }
        if (j.kind == LaneJoin::Kind::LotLane) {
            if (j.lotLane < 0 || j.lotLane >= static_cast<int>(lotBase[place].size())) {
                Problem(what, " names lot lane " + std::to_string(j.lotLane) + ", which " +
                                  places[place].name + " does not have");
                return false;
            }
            out.base = lotBase[place][j.lotLane];
            // Distances outside the lane move to its nearest end without a problem being noted: 80
            // on a 60 m lane becomes 60.
            out.at = std::clamp(j.at, 0.0f, bases[out.base].line.length());
            return true;
        }
        // A join of kind None leads nowhere and is not a problem in itself, so nothing is reported
        // here.
        return false;
    }

    std::string LotName(size_t p, size_t k) const {
        return "lot lane " + std::to_string(k) + " of " + places[p].name;
    }

    // Gathers the distances at which other things touch a base, before any nodes are made. This is
    // also the pass that names its joins, so bad ones are reported here and later calls to Resolve
    // can stay quiet.
    void RegisterCuts() {
        for (size_t p = 0; p < places.size(); ++p) {
            const PlaceLayout& place = places[p];
            for (size_t k = 0; k < place.lotLanes.size(); ++k) {
                const LotLane& lane = place.lotLanes[k];
                Join j;
                if (Resolve(static_cast<int>(p), lane.from, LotName(p, k) + " (start)", j))
                    bases[j.base].cuts.push_back(j.at);
                if (lane.to.kind != LaneJoin::Kind::None &&
                    Resolve(static_cast<int>(p), lane.to, LotName(p, k) + " (end)", j))
                    bases[j.base].cuts.push_back(j.at);
            }
            for (const PlaceSlot& slot : place.slots) {
                // A slot without a reach needs no node, and Build gives it -1.
                if (slot.reach.kind == LaneJoin::Kind::None) continue;
                Join j;
                if (Resolve(static_cast<int>(p), slot.reach, place.name + "/" + slot.name, j))
                    bases[j.base].cuts.push_back(j.at);
            }
        }
        // Lane changes: both ways between neighbouring lanes, in zones along
        // every segment long enough.
        for (size_t s = 0; s < g.segments().size(); ++s) {
            const Road& road = g.roads()[g.segments()[s].road];
            for (int dir = 0; dir < 2; ++dir) {
                bool forward = dir == 0;
                int n = road.Lanes(forward);
                if (n < 2) continue;
                // Lane 0 stands for its neighbours, so the zones of all lanes in this direction
                // start at the same distances.
                float len = bases[RoadBase(static_cast<int>(s), forward, 0)].line.length();
                // The last zone ends at least 15 m before the lane does. On 140 m the zones are 20
                // to 60 and 70 to 110, and a third would need 160. Below 75 m there is none.
                for (float a = kChangeFirst; a + kChangeLength <= len - 15.0f; a += kChangeEvery) {
                    for (int i = 0; i + 1 < n; ++i) {
                        int lo = RoadBase(static_cast<int>(s), forward, i);
                        int hi = RoadBase(static_cast<int>(s), forward, i + 1);
                        changes.push_back({lo, hi, a, a + kChangeLength});
                        changes.push_back({hi, lo, a, a + kChangeLength});
                    }
                }
            }
        }
        // A change needs a node where it leaves one lane and another where it arrives on the
        // other. Moves in both directions use the same distances, so they can share these nodes.
        for (const LaneChangeAt& c : changes) {
            bases[c.fromBase].cuts.push_back(c.fromAt);
            bases[c.toBase].cuts.push_back(c.toAt);
        }
    }

    // `nodes` and `alias` grow together, so one index serves both. A new node starts out standing
    // for itself.
    int NewNode(const Vector3& p) {
        LaneNode n;
        n.position = p;
        nodes.push_back(n);
        alias.push_back(-1);
        return static_cast<int>(nodes.size()) - 1;
    }

    // Gives every base a node at its start, at its end and at each distinct cut between.
    // JoinLotLanes, InNode and OutNode rely on the first and last being the lane's two ends.
    void MakeNodes() {
        for (Base& b : bases) {
            float len = b.line.length();
            std::sort(b.cuts.begin(), b.cuts.end());
            // Sorting puts close cuts side by side, so comparing with the last one kept is enough.
            // On a 100 m line, cuts at 0.02, 30, 30.03 and 99.98 leave nodes at 0, 30 and 100, and
            // no edge becomes a sliver.
            b.at = {0};
            for (float c : b.cuts)
                if (c > b.at.back() + kCutMerge && c < len - kCutMerge) b.at.push_back(c);
            b.at.push_back(len);
            for (float d : b.at) b.nodes.push_back(NewNode(b.line.PointAt(d)));
        }
    }

    // Follows the links to the node that stands for n. Chains arise when a lot lane joins the end
    // of another lot lane that is itself aliased. The guard bounds the walk to 64 steps.
    int Final(int n) const {
        for (int guard = 0; alias[n] >= 0 && guard < 64; ++guard) n = alias[n];
        return n;
    }

    // A lot lane's ends are the nodes of the lanes it joins.
    void JoinLotLanes() {
        for (size_t p = 0; p < places.size(); ++p) {
            for (size_t k = 0; k < places[p].lotLanes.size(); ++k) {
                const LotLane& lane = places[p].lotLanes[k];
                Base& b = bases[lotBase[p][k]];
                Join j;
                // Problems were noted when the cuts were registered.
                if (Resolve(static_cast<int>(p), lane.from, "", j)) {
                    // Linking to the final node, and never to itself, keeps the chains free of
                    // loops: both nodes are still unlinked here, so joining them cannot close a
                    // circle.
                    int target = Final(bases[j.base].NodeNear(j.at));
                    if (target != b.nodes.front()) alias[b.nodes.front()] = target;
                }
                if (lane.to.kind == LaneJoin::Kind::None) {
                    // A lane that leads nowhere on purpose is marked, so that Build does not
                    // report its end as a dead end.
                    nodes[b.nodes.back()].bayEnd = true;
                } else if (Resolve(static_cast<int>(p), lane.to, "", j)) {
                    int target = Final(bases[j.base].NodeNear(j.at));
                    if (target != b.nodes.back()) alias[b.nodes.back()] = target;
                }
            }
        }
    }

    int AddEdge(LaneEdge e) {
        edges.push_back(std::move(e));
        return static_cast<int>(edges.size()) - 1;
    }

    // Makes one edge for each gap between neighbouring nodes: nodes at 0, 30 and 100 give edges of
    // 30 m and 70 m. It has to follow JoinLotLanes, because Final must already lead to the shared
    // nodes.
    void MakeBaseEdges() {
        for (const Base& b : bases) {
            for (size_t k = 0; k + 1 < b.at.size(); ++k) {
                LaneEdge e = b.proto;
                e.line = b.line.Slice(b.at[k], b.at[k + 1]);
                e.from = Final(b.nodes[k]);
                e.to = Final(b.nodes[k + 1]);
                AddEdge(std::move(e));
            }
        }
        for (const LaneChangeAt& c : changes) {
            const Base& from = bases[c.fromBase];
            const Base& to = bases[c.toBase];
            // A lane change carries the labels and speed limit of the lane it moves into.
            LaneEdge e = to.proto;
            e.kind = LaneKind::LaneChange;
            e.from = Final(from.NodeNear(c.fromAt));
            e.to = Final(to.NodeNear(c.toAt));
            // The curve runs between node positions rather than the requested cuts, so it still
            // meets the lane edges when a cut was merged into a close neighbour.
            e.line = LaneGraph::Curve(nodes[e.from].position, from.line.DirectionAt(c.fromAt),
                                      nodes[e.to].position, to.line.DirectionAt(c.toAt));
            AddEdge(std::move(e));
        }
    }

    // The lanes of segment `s` that end at (arriving) or start from
    // (leaving) junction `j`: their direction and count.
    struct Arm {
        int segment;
        bool inForward, outForward;  // which direction arrives / leaves
        int inLanes, outLanes;
    };
    std::vector<Arm> ArmsOf(int j) const {
        std::vector<Arm> arms;
        for (int s : g.junctions()[j].segments) {
            const RoadSegment& seg = g.segments()[s];
            const Road& road = g.roads()[seg.road];
            Arm a;
            a.segment = s;
            // Forward lanes arrive at `to` and leave `from`.
            a.inForward = seg.to == j;
            a.outForward = seg.from == j;
            // At the `to` end of a road with two lanes forward and one backward, inLanes is 2 and
            // outLanes is 1. At the `from` end the counts swap.
            a.inLanes = road.Lanes(a.inForward);
            a.outLanes = road.Lanes(a.outForward);
            arms.push_back(a);
        }
        return arms;
    }

    // `lane` must be below inLanes here, and below outLanes in OutBase. Beyond that the index
    // would fall on a lane of the other direction or of another segment.
    const Base& InBase(const Arm& a, int lane) const {
        return bases[RoadBase(a.segment, a.inForward, lane)];
    }
    const Base& OutBase(const Arm& a, int lane) const {
        return bases[RoadBase(a.segment, a.outForward, lane)];
    }
    // Lines run with the traffic, so an arriving lane meets the junction at its last node and a
    // leaving lane at its first.
    int InNode(const Arm& a, int lane) const { return Final(InBase(a, lane).nodes.back()); }
    int OutNode(const Arm& a, int lane) const { return Final(OutBase(a, lane).nodes.front()); }

    void AddTurn(int j, const Arm& in, int inLane, const Arm& out, int outLane) {
        const Base& from = InBase(in, inLane);
        const Base& to = OutBase(out, outLane);
        // A turn is labelled with the lane it leads onto, while its limit is the lower of the two:
        // from 50 onto 30 it is 30.
        LaneEdge e = to.proto;
        e.kind = LaneKind::Turn;
        e.junction = j;
        e.speedLimit = std::min(from.proto.speedLimit, to.proto.speedLimit);
        e.from = InNode(in, inLane);
        e.to = OutNode(out, outLane);
        e.line = LaneGraph::Curve(nodes[e.from].position, from.line.DirectionAt(from.line.length()),
                                  nodes[e.to].position, to.line.DirectionAt(0));
        AddEdge(std::move(e));
    }

    // Works in two passes: first it finds which pairs of arms can be driven and how sharply they
    // bend, then it shares each arriving arm's lanes among them. Moves point into `arms`, so that
    // vector must not change once they are collected.
    void ConnectJunction(int j) {
        std::vector<Arm> arms = ArmsOf(j);
        struct Move {
            const Arm* in;
            const Arm* out;
            float turn;
        };
        std::vector<Move> moves;
        for (const Arm& in : arms) {
            if (in.inLanes == 0) continue;
            Vector3 dIn = InBase(in, 0).line.DirectionAt(InBase(in, 0).line.length());
            for (const Arm& out : arms) {
                // Leaving by the segment one arrived on is ruled out here, whatever the angle.
                if (out.outLanes == 0 || out.segment == in.segment) continue;
                Vector3 dOut = OutBase(out, 0).line.DirectionAt(0);
                float turn = Polyline::TurnBetween(dIn, dOut);
                if (std::fabs(turn) > kUTurnAbove) continue;
                moves.push_back({&in, &out, turn});
            }
        }
        for (const Arm& in : arms) {
            if (in.inLanes == 0) continue;
            // Marks the arriving lanes that have been given at least one turn, for the fallback
            // below.
            std::vector<bool> served(static_cast<size_t>(in.inLanes), false);
            for (const Move& m : moves) {
                if (m.in != &in) continue;
                int nIn = in.inLanes, nOut = m.out->outLanes;
                auto add = [&](int a, int b) {
                    AddTurn(j, in, a, *m.out, b);
                    served[static_cast<size_t>(a)] = true;
                };
                if (std::fabs(m.turn) <= kStraightBelow) {
                    // Surplus lanes squeeze into the last one: three lanes into two go 0 to 0, 1
                    // to 1 and 2 to 1.
                    for (int i = 0; i < nIn; ++i) add(i, std::min(i, nOut - 1));
                } else if (m.turn > 0) {
                    add(nIn - 1, nOut - 1);  // right: kerb lane to kerb lane
                } else {
                    add(0, 0);  // left: lane 0 to lane 0
                }
            }
            // A lane the rules leave with nowhere to go (a bend the road takes
            // to one side only) takes every way on into its own lane number.
            for (int i = 0; i < in.inLanes; ++i) {
                // With two lanes and only a right turn ahead, lane 1 takes it by rule and lane 0
                // gets it here. If the arm has no moves at all nothing is added, and Build reports
                // the lane as a dead end.
                if (served[static_cast<size_t>(i)]) continue;
                for (const Move& m : moves)
                    if (m.in == &in) AddTurn(j, in, i, *m.out, std::min(i, m.out->outLanes - 1));
            }
        }
    }

    // Places one ring node for each arm's arriving lanes and one for its leaving lanes, links the
    // lanes to them, then joins the nodes in order of angle with one-way arcs.
    void ConnectRoundabout(int j) {
        const RoadJunction& jn = g.junctions()[j];
        float island = jn.islandRadius > 0 ? jn.islandRadius : jn.roundaboutRadius * 0.5f;
        // The ring runs midway between the island and the outer edge. With an outer radius of 20
        // and no island radius given, the island counts as 10 and the ring lies at 15.
        float radius = (jn.roundaboutRadius + island) * 0.5f;
        std::vector<Arm> arms = ArmsOf(j);
        // The ring keeps to the lowest limit of the roads that meet there.
        float limit = std::numeric_limits<float>::infinity();
        for (const Arm& a : arms)
            limit = std::min(limit, g.roads()[g.segments()[a.segment].road].speedLimit);
        auto ringPoint = [&](float theta) {
            return jn.position + Vector3{std::cos(theta), 0, std::sin(theta)} * radius;
        };
        // Counter-clockwise seen from above (x east, z north).
        auto tangent = [](float theta) { return Vector3{-std::sin(theta), 0, std::cos(theta)}; };
        struct RingNode {
            float theta;
            int node;
        };
        std::vector<RingNode> ring;
        for (const Arm& a : arms) {
            const RoadSegment& seg = g.segments()[a.segment];
            const Road& road = g.roads()[seg.road];
            // Points from the junction out along the arm. A segment that ends here runs towards
            // the junction, so its final direction is flipped.
            Vector3 u = seg.from == j ? seg.centre.DirectionAt(0)
                                      : seg.centre.DirectionAt(seg.centre.length()) * -1.0f;
            float phi = std::atan2(u.z, u.x);
            // Arriving lanes lie counter-clockwise of the arm's axis, leaving
            // ones clockwise of it (traffic keeps right).
            if (a.inLanes > 0) {
                float side = std::fabs(road.LaneOffset(a.inForward, a.inLanes - 1));
                // Puts the node where the ring lies 4 m further from the arm's axis than the
                // outermost lane: a 5 m offset on a 15 m ring gives asin(0.6), about 37 degrees.
                // The cap of 0.8, about 53 degrees, keeps asin within its domain on small rings.
                float theta = phi + std::asin(std::min(0.8f, (side + 4.0f) / radius));
                int rn = NewNode(ringPoint(theta));
                ring.push_back({theta, rn});
                for (int lane = 0; lane < a.inLanes; ++lane) {
                    const Base& from = InBase(a, lane);
                    // Starts from a blank edge rather than a lane's labels, as the ring belongs to
                    // no road. Describe names such edges by junction alone.
                    LaneEdge e;
                    e.kind = LaneKind::RingEntry;
                    e.junction = j;
                    e.speedLimit = limit;
                    e.from = InNode(a, lane);
                    e.to = rn;
                    e.line = LaneGraph::Curve(nodes[e.from].position,
                                              from.line.DirectionAt(from.line.length()),
                                              nodes[rn].position, tangent(theta));
                    AddEdge(std::move(e));
                }
            }
            if (a.outLanes > 0) {
                float side = std::fabs(road.LaneOffset(a.outForward, a.outLanes - 1));
                float theta = phi - std::asin(std::min(0.8f, (side + 4.0f) / radius));
                int rn = NewNode(ringPoint(theta));
                ring.push_back({theta, rn});
                // One ring lane feeds every lane of the arm, else the inner
                // lanes would start with no way in.
                for (int lane = 0; lane < a.outLanes; ++lane) {
                    const Base& to = OutBase(a, lane);
                    LaneEdge e = to.proto;
                    e.kind = LaneKind::RingExit;
                    e.junction = j;
                    e.speedLimit = std::min(limit, to.proto.speedLimit);
                    e.from = rn;
                    e.to = OutNode(a, lane);
                    e.line = LaneGraph::Curve(nodes[rn].position, tangent(theta),
                                              nodes[e.to].position, to.line.DirectionAt(0));
                    AddEdge(std::move(e));
                }
            }
        }
        if (ring.size() < 2) {
            problems.push_back("roundabout " + jn.name + " has fewer than two ways on or off");
            return;
        }
        // Adding or subtracting the side angle can push theta past half a turn. Wrapping it to
        // between -pi and pi first makes sorting by value the same as order round the ring.
        for (RingNode& r : ring) r.theta = std::remainder(r.theta, 2 * kPi);
        std::sort(ring.begin(), ring.end(),
                  [](const RingNode& a, const RingNode& b) { return a.theta < b.theta; });
        for (size_t i = 0; i < ring.size(); ++i) {
            const RingNode& a = ring[i];
            const RingNode& b = ring[(i + 1) % ring.size()];
            // The target angle is raised by full turns until it lies ahead of a, which matters for
            // the closing arc from the last node to the first: from 2.5 to -2.0 becomes 2.5 to
            // 4.28, an arc of 1.78 radians.
            float to = b.theta;
            while (to <= a.theta) to += 2 * kPi;
            int n = std::max(2, static_cast<int>(std::ceil((to - a.theta) * radius / kCurveStep)));
            std::vector<Vector3> pts;
            for (int k = 0; k <= n; ++k)
                pts.push_back(ringPoint(a.theta + (to - a.theta) * static_cast<float>(k) /
                                                      static_cast<float>(n)));
            LaneEdge e;
            e.kind = LaneKind::Ring;
            e.junction = j;
            e.speedLimit = limit;
            e.from = a.node;
            e.to = b.node;
            e.line = Polyline(std::move(pts));
            AddEdge(std::move(e));
        }
    }
};

}  // namespace

// There is no default case, so compilers that check enum switches can point out a kind added
// without a name.
const char* LaneKindName(LaneKind kind) {
    switch (kind) {
        case LaneKind::Road:
            return "road";
        case LaneKind::Turn:
            return "turn";
        case LaneKind::LaneChange:
            return "lane change";
        case LaneKind::Ring:
            return "ring";
        case LaneKind::RingEntry:
            return "ring entry";
        case LaneKind::RingExit:
            return "ring exit";
        case LaneKind::Lot:
            return "lot lane";
    }
    return "?";
}

LaneGraph LaneGraph::Build(const RoadGraph& roads, const std::vector<PlaceLayout>& places) {
    LaneGraph out;
    // The inputs are copied first because the Builder refers to these copies, and Describe reads
    // them again long after the Builder is gone.
    out.roads_ = roads;
    out.places_ = places;
    Builder b(out.roads_, out.places_);
    b.MakeRoadBases();
    b.MakeLotBases();
    b.RegisterCuts();
    b.MakeNodes();
    b.JoinLotLanes();
    b.MakeBaseEdges();
    for (size_t j = 0; j < out.roads_.junctions().size(); ++j) {
        if (out.roads_.junctions()[j].IsRoundabout())
            b.ConnectRoundabout(static_cast<int>(j));
        else
            b.ConnectJunction(static_cast<int>(j));
    }

    // Keep the nodes that stand for themselves, numbered afresh.
    std::vector<int> remap(b.nodes.size(), -1);
    for (size_t n = 0; n < b.nodes.size(); ++n) {
        // Edges were given their ends through Final, so they refer to nodes kept here. Aliased
        // ones keep -1 in remap.
        if (b.alias[n] >= 0) continue;
        remap[n] = static_cast<int>(out.nodes_.size());
        out.nodes_.push_back(b.nodes[n]);
    }
    for (LaneEdge& e : b.edges) {
        // Edges without a line are left out before they get an id, so Locate can read the first
        // point of every edge.
        if (e.line.empty()) continue;
        e.from = remap[static_cast<size_t>(e.from)];
        e.to = remap[static_cast<size_t>(e.to)];
        // Cost: time at the limit, curves at the speed a vehicle can take
        // them, and a penalty for every turn and lane change.
        float v = e.speedLimit / 3.6f;
        if (e.kind != LaneKind::Road) {
            float turned = TotalTurn(e.line);
            // Length divided by total turn is the mean radius, and sqrt(acceleration * radius) is
            // the speed that keeps to the sideways limit. A quarter turn 15.7 m long has a radius
            // of 10 m. Nearly straight lines skip this, which also avoids dividing by zero.
            if (turned > 0.05f) v = std::min(v, std::sqrt(kCostLateralAccel * e.length() / turned));
        }
        // The cost is in seconds: 100 m at 50 km/h takes 7.2. The floor of 1 m/s keeps it finite
        // when the limit is 0.
        e.cost = e.length() / std::max(v, 1.0f);
        // A roundabout is charged once, on entry. Ring arcs and exits carry no penalty of their
        // own.
        if (e.kind == LaneKind::Turn || e.kind == LaneKind::RingEntry) e.cost += kTurnPenalty;
        if (e.kind == LaneKind::LaneChange) e.cost += kLaneChangePenalty;
        out.maxSpeedLimit_ = std::max(out.maxSpeedLimit_, e.speedLimit);
        int id = static_cast<int>(out.edges_.size());
        out.nodes_[e.from].out.push_back(id);
        out.nodes_[e.to].in.push_back(id);
        out.edges_.push_back(std::move(e));
    }

    // Runs parallel to places_ and their slots, so SlotNode can look up by index. A slot with no
    // reach, or one that does not resolve, still gets an entry of -1 to keep the numbering in
    // step.
    out.slotNodes_.resize(out.places_.size());
    for (size_t p = 0; p < out.places_.size(); ++p) {
        for (const PlaceSlot& slot : out.places_[p].slots) {
            int node = -1;
            Join j;
            if (slot.reach.kind != LaneJoin::Kind::None &&
                b.Resolve(static_cast<int>(p), slot.reach, "", j))
                node = remap[static_cast<size_t>(b.Final(b.bases[j.base].NodeNear(j.at)))];
            out.slotNodes_[p].push_back(node);
        }
    }

    // Moved in before the checks below add their own messages, as assigning afterwards would wipe
    // those out.
    out.problems_ = std::move(b.problems);
    for (const LaneNode& n : out.nodes_) {
        // One message per node, naming its first edge. Nodes with neither an edge in nor an edge
        // out are passed over.
        if (!n.in.empty() && n.out.empty() && !n.bayEnd)
            out.problems_.push_back("dead end: " + out.Describe(n.in.front()) + " has no way on");
        if (n.in.empty() && !n.out.empty())
            out.problems_.push_back("no way in: " + out.Describe(n.out.front()) +
                                    " cannot be reached from any lane");
    }
    return out;
}

// Returns -1 both for an index out of range and for a slot that no vehicle drives to.
int LaneGraph::SlotNode(int place, int slot) const {
    if (place < 0 || place >= static_cast<int>(slotNodes_.size())) return -1;
    const auto& s = slotNodes_[static_cast<size_t>(place)];
    if (slot < 0 || slot >= static_cast<int>(s.size())) return -1;
    return s[static_cast<size_t>(slot)];
}

// Looks a slot up by its reference text. `slot` and `error` may be null. `slot` is filled in as
// soon as the name is found, even if -1 is then returned because the slot has no node.
int LaneGraph::SlotNode(const std::string& ref, const PlaceSlot** slot, std::string* error) const {
    std::string why;
    const PlaceSlot* found = PlaceLayout::Find(places_, ref, &why);
    if (!found) {
        if (error) *error = why;
        return -1;
    }
    if (slot) *slot = found;
    for (size_t p = 0; p < places_.size(); ++p) {
        const auto& slots = places_[p].slots;
        for (size_t k = 0; k < slots.size(); ++k) {
            // Compares addresses, not names, to recover the place and slot indexes of the slot
            // that Find returned.
            if (&slots[k] != found) continue;
            int node = SlotNode(static_cast<int>(p), static_cast<int>(k));
            if (node < 0 && error) *error = "'" + ref + "' is not a place a vehicle drives to";
            return node;
        }
    }
    if (error) *error = "'" + ref + "' is not in this lane graph";
    return -1;
}

LaneGraph::Position LaneGraph::Locate(const RoadPose& pose, float maxAngle,
                                      float maxDistance) const {
    // Stays at its default value when no edge is both near enough and pointing the right way.
    Position best;
    float bestScore = std::numeric_limits<float>::infinity();
    Vector3 heading = Polyline::DirectionOfYaw(pose.yaw);
    // Comparing cosines spares an acos per edge. A larger angle has a smaller cosine, so anything
    // below this value is turned too far.
    float minCos = std::cos(maxAngle * kPi / 180.0f);
    for (size_t i = 0; i < edges_.size(); ++i) {
        const LaneEdge& e = edges_[i];
        const auto& pts = e.line.points();
        // Cheap rejection: both ends and the length bound how far the line can be.
        float reach = maxDistance + e.length();
        // No point of a line is further from its start than the line is long. With a maxDistance
        // of 5, a 30 m edge starting 40 m away comes no closer than 10 m, so it need not be
        // projected.
        if (Polyline::FlatDistance(pts.front(), pose.position) > reach) continue;
        Polyline::Projection pr = e.line.Project(pose.position);
        if (pr.distance > maxDistance) continue;
        if (Vector3::Dot(e.line.DirectionAt(pr.along), heading) < minCos) continue;
        // A lane change overlaps the lanes it leaves and joins: prefer the lane.
        float score = pr.distance + (e.kind == LaneKind::LaneChange ? 0.5f : 0.0f);
        // The 0.5 m handicap affects only the choice: a lane change at 0.2 m scores 0.7 and loses
        // to a lane at 0.6, while the position returned holds the true distance. Equal scores keep
        // the earlier edge.
        if (score < bestScore) {
            bestScore = score;
            best = {static_cast<int>(i), pr.along, pr.distance};
        }
    }
    return best;
}

std::string LaneGraph::Describe(int edge) const {
    if (edge < 0 || edge >= static_cast<int>(edges_.size())) return "no edge";
    const LaneEdge& e = edges_[static_cast<size_t>(edge)];
    // Reads the segment and road indexes, so it may be called only for kinds whose edges copy a
    // road lane's labels. It is a lambda so that lot, ring and ring entry edges never run it.
    auto lane = [&] {
        const RoadSegment& s = roads_.segments()[e.segment];
        return roads_.roads()[e.road].name + " (" + roads_.junctions()[s.from].name + " to " +
               roads_.junctions()[s.to].name + ") lane " + std::to_string(e.lane) +
               (e.forward ? " forward" : " backward");
    };
    std::string at = e.junction >= 0 ? roads_.junctions()[e.junction].name : "";
    switch (e.kind) {
        case LaneKind::Road:
            return "road " + lane();
        case LaneKind::LaneChange:
            return "lane change on " + lane();
        case LaneKind::Turn:
            return "turn at " + at + " onto " + lane();
        case LaneKind::Ring:
            return "ring of " + at;
        case LaneKind::RingEntry:
            return "way onto the ring of " + at;
        case LaneKind::RingExit:
            return "way off the ring of " + at + " onto " + lane();
        case LaneKind::Lot:
            return "lot lane " + std::to_string(e.lotLane) + " of " + places_[e.place].name;
    }
    return "?";
}

}  // namespace packages
