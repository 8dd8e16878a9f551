#include "packages/roads/PlaceLayout.h"

#include <algorithm>
#include <cmath>

namespace packages {

using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265358979f;

// Measures a place in its own frame: u along the direction of travel that
// serves it, v away from the road's centre line towards the place's side.
// The kerb of that side is at v = kerb, the pavement behind it ends at
// v = lotFront, where lots begin.
struct Frame {
    const RoadGraph& graph;
    const RoadPlace& place;
    const Road& road;
    bool forward;
    float s;  // +1 when the serving direction is the road's forward one
    float kerb, laneV, lotFront;
    int kerbLane;

    Frame(const RoadGraph& g, const RoadPlace& p)
        : graph(g),
          place(p),
          road(g.roads()[p.road]),
          forward(p.ServedForward()),
          s(forward ? 1.0f : -1.0f) {
        kerbLane = road.Lanes(forward) - 1;
        laneV = s * road.LaneOffset(forward, kerbLane);
        kerb = road.width() * 0.5f;
        lotFront = kerb + road.pavement;
    }

    float RoadAt(float u) const { return place.at + s * u; }
    Vector3 P(float u, float v) const { return graph.PointOnRoad(place.road, RoadAt(u), s * v); }
    float Yaw(float u, float turn = 0) const {
        return Polyline::YawOf(graph.DirectionOnRoad(place.road, RoadAt(u)) * s) + turn;
    }
    RoadPose Pose(float u, float v, float turn = 0) const { return {P(u, v), Yaw(u, turn)}; }
    // Beside the road: on the pavement or the block, up the kerb.
    static RoadPose Raised(RoadPose p) {
        p.position.y += RoadGraph::kKerbHeight;
        return p;
    }
    LaneJoin KerbLane(float u) const { return Lane(kerbLane, u); }
    LaneJoin Lane(int lane, float u) const {
        LaneJoin j;
        j.kind = LaneJoin::Kind::RoadLane;
        j.road = place.road;
        j.forward = forward;
        j.lane = lane;
        j.at = RoadAt(u);
        return j;
    }
    // A rectangle in the place's frame, as a closed outline on the ground.
    std::vector<Vector3> Rect(float u0, float u1, float v0, float v1) const {
        return {P(u0, v0), P(u1, v0), P(u1, v1), P(u0, v1)};
    }
};

// A smooth sideways shift (a cubic curve with both ends along u), sampled in
// the place's frame.
std::vector<Vector3> SCurve(const Frame& f, float u0, float v0, float u1, float v1, int steps) {
    std::vector<Vector3> out;
    float k = (u1 - u0) * 0.5f;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t,
              c = 3 * (1 - t) * t * t, d = t * t * t;
        float u = a * u0 + b * (u0 + k) + c * (u1 - k) + d * u1;
        float v = a * v0 + b * v0 + c * v1 + d * v1;
        out.push_back(f.P(u, v));
    }
    return out;
}

// A curve from a point heading along u into a bay heading `angle` degrees
// off u (positive: towards +v).
std::vector<Vector3> IntoBay(const Frame& f, float u0, float v0, float u1, float v1, float angle,
                             float reach) {
    std::vector<Vector3> out;
    float rad = angle * kPi / 180.0f;
    float du = std::cos(rad), dv = std::sin(rad);
    const int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t,
              c = 3 * (1 - t) * t * t, d = t * t * t;
        float u = a * u0 + b * (u0 + reach) + c * (u1 - du * reach) + d * u1;
        float v = a * v0 + b * v0 + c * (v1 - dv * reach) + d * v1;
        out.push_back(f.P(u, v));
    }
    return out;
}

LaneJoin OnLot(int lane, float along) {
    LaneJoin j;
    j.kind = LaneJoin::Kind::LotLane;
    j.lotLane = lane;
    j.at = along;
    return j;
}

std::string Numbered(const char* what, int i) {
    return what + std::to_string(i + 1);
}

// Waiting spots on the pavement beside a kerb position, in two rows.
void AddWaitingSpots(PlaceLayout& out, const Frame& f, float u, int count) {
    for (int i = 0; i < count; ++i) {
        float row = static_cast<float>(i % 2);
        float uu = u - 6.0f + 1.5f * static_cast<float>(i / 2) + 0.75f * row;
        out.slots.push_back(
            {Numbered("wait", i), f.Raised(f.Pose(uu, f.kerb + 1.2f + 1.2f * row, -90)), {}});
    }
}

// The shelter stands where the stop rig's walkway keeps it clear: 1 m on
// from the stop, 3 m behind the kerb.
void AddShelter(PlaceLayout& out, const Frame& f, float u) {
    out.furniture.push_back(
        {"shelter", f.Raised(f.Pose(u + 1, f.kerb + 3.0f, -90)), {4, 2.6f, 1.5f}});
    out.furniture.push_back({"sign", f.Raised(f.Pose(u - 8, f.kerb + 0.5f, -90)), {0.3f, 3, 0.3f}});
}

// Where the way into a lot leaves the road: on the kerb lane, facing on.
void AddEntry(PlaceLayout& out, const Frame& f, float u) {
    out.slots.push_back({"entry", f.Pose(u, f.laneV), f.KerbLane(u)});
}

// A lot behind the pavement with a one-way lane that leaves the kerb lane,
// runs along the lot at `laneDepth` behind the pavement, and comes back.
// Returns the u range where the lane runs straight.
std::pair<float, float> AddThroughLot(PlaceLayout& out, const Frame& f, float length, float depth,
                                      float laneDepth) {
    float half = length * 0.5f;
    float lotV = f.lotFront + laneDepth;
    const float curve = 22.0f;  // a bus needs this long to move over
    out.asphalt.push_back(f.Rect(-half, half, f.lotFront - 0.5f, f.lotFront + depth));
    out.asphalt.push_back(f.Rect(-half, -half + 14, f.kerb - 0.5f, f.lotFront + 0.5f));
    out.asphalt.push_back(f.Rect(half - 14, half, f.kerb - 0.5f, f.lotFront + 0.5f));
    std::vector<Vector3> pts = SCurve(f, -half - 6, f.laneV, -half - 6 + curve, lotV, 16);
    std::vector<Vector3> exit = SCurve(f, half + 6 - curve, lotV, half + 6, f.laneV, 16);
    pts.insert(pts.end(), exit.begin(), exit.end());
    LotLane lane{Polyline(pts), f.KerbLane(-half - 6), f.KerbLane(half + 6)};
    out.lotLanes.push_back(std::move(lane));
    AddEntry(out, f, -half - 6);
    out.clearFrom = std::min(f.RoadAt(-half - 8), f.RoadAt(half + 8));
    out.clearTo = std::max(f.RoadAt(-half - 8), f.RoadAt(half + 8));
    return {-half - 6 + curve, half + 6 - curve};
}

float AlongLot(const PlaceLayout& out, int lane, const Vector3& p) {
    return out.lotLanes[static_cast<size_t>(lane)].line.Project(p).along;
}

void KerbClear(PlaceLayout& out, const Frame& f, float u0, float u1) {
    out.clearFrom = std::min(f.RoadAt(u0), f.RoadAt(u1));
    out.clearTo = std::max(f.RoadAt(u0), f.RoadAt(u1));
}

// The frame a stop rig is built in: on the kerb line, facing the way the
// vehicles arrive (the pavement to its right).
void AddKerb(PlaceLayout& out, const Frame& f, float u) {
    out.slots.push_back({"kerb", f.Pose(u, f.kerb), {}});
}

void LayStop(PlaceLayout& out, const Frame& f) {
    out.slots.push_back({"park", f.Pose(0, f.laneV + 0.4f), f.KerbLane(0)});
    AddKerb(out, f, 0);
    AddWaitingSpots(out, f, 0, 8);
    AddShelter(out, f, 0);
    KerbClear(out, f, -16, 16);
}

void LayTerminal(PlaceLayout& out, const Frame& f) {
    int bays = f.place.count > 0 ? f.place.count : 3;
    const float spacing = 18.0f;
    for (int i = 0; i < bays; ++i) {
        float u = spacing * static_cast<float>(i);
        RoadPose pose = f.Pose(u, f.laneV + 0.4f);
        if (i == 0) out.slots.push_back({"park", pose, f.KerbLane(u)});
        out.slots.push_back({Numbered("bay", i), pose, f.KerbLane(u)});
        out.slots.push_back({Numbered("kerb", i), f.Pose(u, f.kerb), {}});
        out.furniture.push_back(
            {"shelter", f.Raised(f.Pose(u + 3, f.lotFront - 0.9f, -90)), {4, 2.6f, 1.5f}});
    }
    AddKerb(out, f, 0);
    AddWaitingSpots(out, f, 0, 8);
    float span = spacing * static_cast<float>(bays - 1);
    out.furniture.push_back(
        {"terminal", f.Raised(f.Pose(span * 0.5f, f.lotFront + 9, -90)), {span + 16, 7, 12}});
    KerbClear(out, f, -16, span + 16);
}

void LayFuel(PlaceLayout& out, const Frame& f) {
    int pumps = f.place.count > 0 ? f.place.count : 2;
    float length = f.place.length > 0 ? f.place.length : 50.0f + 14.0f * static_cast<float>(pumps);
    float depth = f.place.depth > 0 ? f.place.depth : 16.0f;
    const float laneDepth = 5.0f;
    auto [ua, ub] = AddThroughLot(out, f, length, depth, laneDepth);
    float laneV = f.lotFront + laneDepth;
    for (int i = 0; i < pumps; ++i) {
        float u = ua + (static_cast<float>(i) + 0.5f) * (ub - ua) / static_cast<float>(pumps);
        RoadPose pose = f.Pose(u, laneV);
        out.slots.push_back({Numbered("pump", i), pose, OnLot(0, AlongLot(out, 0, pose.position))});
        out.furniture.push_back({"pump", f.Pose(u, laneV + 2.8f), {1.2f, 1.8f, 3}});
    }
    out.furniture.push_back(
        {"canopy", f.Pose((ua + ub) * 0.5f, laneV + 1.4f), {11, 5.6f, ub - ua + 4}});
    out.furniture.push_back(
        {"shop", f.Raised(f.Pose(0, f.lotFront + depth + 4.5f, -90)), {16, 4, 8}});
    out.slots.push_back({"shop", f.Pose(0, f.lotFront + depth - 1, -90), {}});
}

void LayGarage(PlaceLayout& out, const Frame& f) {
    float length = f.place.length > 0 ? f.place.length : 76.0f;
    float depth = f.place.depth > 0 ? f.place.depth : 16.0f;
    const float laneDepth = 6.0f;
    auto [ua, ub] = AddThroughLot(out, f, length, depth, laneDepth);
    float laneV = f.lotFront + laneDepth;
    float mid = (ua + ub) * 0.5f;
    auto slot = [&](const char* name, float u) {
        RoadPose pose = f.Pose(u, laneV);
        out.slots.push_back({name, pose, OnLot(0, AlongLot(out, 0, pose.position))});
    };
    slot("front", mid - 16);
    slot("door", mid - 9);
    slot("inside", mid);
    slot("exit", mid + 16);
    // A drive-through workshop: walls either side of the lane, open ends.
    out.furniture.push_back({"garage", f.Pose(mid, laneV), {9, 6, 18}});
}

void LayCarPark(PlaceLayout& out, const Frame& f) {
    int bays = f.place.count > 0 ? f.place.count : 12;
    int perRow = (bays + 1) / 2;
    const float bayWidth = 4.0f, bayLength = 13.0f, angle = 45.0f;
    const float sin45 = 0.7071f;
    const float rowDepth = bayLength * sin45 + bayWidth * sin45;
    const float pitch = bayWidth / sin45;
    const float curve = 30.0f;
    float rowLength = pitch * static_cast<float>(perRow) + 4;
    float length = f.place.length > 0 ? f.place.length : rowLength + 2 * curve + 8;
    float depth = f.place.depth > 0 ? f.place.depth : 2 * rowDepth + 10;
    float half = length * 0.5f;
    float aisleV = f.lotFront + 1 + rowDepth + 4;

    out.asphalt.push_back(f.Rect(-half, half, f.lotFront - 0.5f, f.lotFront + depth));
    out.asphalt.push_back(f.Rect(-half, -half + 16, f.kerb - 0.5f, f.lotFront + 0.5f));
    out.asphalt.push_back(f.Rect(half - 16, half, f.kerb - 0.5f, f.lotFront + 0.5f));
    std::vector<Vector3> aisle = SCurve(f, -half - 6, f.laneV, -half - 6 + curve, aisleV, 18);
    std::vector<Vector3> exit = SCurve(f, half + 6 - curve, aisleV, half + 6, f.laneV, 18);
    aisle.insert(aisle.end(), exit.begin(), exit.end());
    out.lotLanes.push_back({Polyline(aisle), f.KerbLane(-half - 6), f.KerbLane(half + 6)});
    AddEntry(out, f, -half - 6);
    // The lot's gate: a post at the near edge of the way in, on the lot's
    // front line, facing back at the road, its boom across the 16 m way in.
    out.slots.push_back({"gate", f.Pose(-half + 0.3f, f.lotFront, -90), {}});
    out.clearFrom = std::min(f.RoadAt(-half - 8), f.RoadAt(half + 8));
    out.clearTo = std::max(f.RoadAt(-half - 8), f.RoadAt(half + 8));

    // Herringbone bays either side of the aisle, entered forwards from it.
    float first = -rowLength * 0.5f + pitch * 0.5f + 2;
    for (int i = 0; i < bays; ++i) {
        bool far = i < perRow;
        int k = far ? i : i - perRow;
        float u = first + pitch * static_cast<float>(k);
        float side = far ? 1.0f : -1.0f;
        // The bay's centre lies half a bay along its axis from the aisle edge.
        float cu = u + bayLength * 0.5f * sin45;
        float cv = aisleV + side * (4 + bayLength * 0.5f * sin45);
        RoadPose pose = f.Pose(cu, cv, side * angle);
        float startU = cu - 14;
        float startAlong = AlongLot(out, 0, f.P(startU, aisleV));
        LotLane bayLane{Polyline(IntoBay(f, startU, aisleV, cu, cv, side * angle, 5)),
                        OnLot(0, startAlong),
                        {}};
        out.lotLanes.push_back(std::move(bayLane));
        int laneIndex = static_cast<int>(out.lotLanes.size()) - 1;
        out.slots.push_back(
            {Numbered("bay", i), pose, OnLot(laneIndex, out.lotLanes.back().line.length())});
        // Two painted side lines, each a thin parallelogram along the bay.
        float ax = std::cos(side * angle * kPi / 180), av = std::sin(side * angle * kPi / 180);
        for (float edge : {-0.5f, 0.5f}) {
            float ou = -av * bayWidth * edge, ov = ax * bayWidth * edge;
            float hu = ax * bayLength * 0.5f, hv = av * bayLength * 0.5f;
            float tu = -av * 0.08f, tv = ax * 0.08f;
            out.markings.push_back({f.P(cu + ou - hu - tu, cv + ov - hv - tv),
                                    f.P(cu + ou + hu - tu, cv + ov + hv - tv),
                                    f.P(cu + ou + hu + tu, cv + ov + hv + tv),
                                    f.P(cu + ou - hu + tu, cv + ov - hv + tv)});
        }
    }
    out.furniture.push_back(
        {"sign", f.Raised(f.Pose(-half + 18, f.kerb + 0.6f, -90)), {0.3f, 3, 0.3f}});
}

void LayCheckpost(PlaceLayout& out, const Frame& f) {
    out.slots.push_back({"stop", f.Pose(-12, f.laneV), f.KerbLane(-12)});
    float lanes = static_cast<float>(f.road.Lanes(f.forward));
    float span = lanes * f.road.laneWidth;
    RoadPose barrier = f.Pose(0, f.kerb - span * 0.5f);
    out.slots.push_back({"barrier", barrier, {}});
    // Where a working boom barrier stands (the scene puts one there): its
    // post on the kerb, facing against the traffic, the boom across the lanes.
    out.slots.push_back({"boom", f.Pose(0, f.kerb, 180), {}});
    out.furniture.push_back({"booth", f.Raised(f.Pose(2, f.kerb + 2, -90)), {2.4f, 2.8f, 2.4f}});
    out.slots.push_back({"booth", f.Raised(f.Pose(2, f.kerb + 2, -90)), {}});
    out.slots.push_back({"after", f.Pose(20, f.laneV), f.KerbLane(20)});
    KerbClear(out, f, -20, 10);
}

// A gate a level's route passes through: one slot in the kerb lane, nothing
// built, so a level can stand its own marker there.
void LayCheckPoint(PlaceLayout& out, const Frame& f) {
    out.slots.push_back({"gate", f.Pose(0, f.laneV), f.KerbLane(0)});
    KerbClear(out, f, -8, 8);
}

void LayMarket(PlaceLayout& out, const Frame& f) {
    out.slots.push_back({"park", f.Pose(0, f.laneV + 0.4f), f.KerbLane(0)});
    AddKerb(out, f, 0);
    out.slots.push_back({"load", f.Raised(f.Pose(0, f.kerb + 1.5f, -90)), {}});
    int stalls = f.place.count > 0 ? f.place.count : 4;
    for (int i = 0; i < stalls; ++i) {
        float u = -7.5f * static_cast<float>(stalls - 1) * 0.5f + 7.5f * static_cast<float>(i);
        RoadPose pose = f.Raised(f.Pose(u, f.lotFront + 3, -90));
        out.furniture.push_back({"stall", pose, {5, 2.6f, 3.5f}});
        out.slots.push_back({Numbered("stall", i), pose, {}});
    }
    AddWaitingSpots(out, f, 0, 6);
    KerbClear(out, f, -16, 16);
}

void LayWarehouse(PlaceLayout& out, const Frame& f) {
    float length = f.place.length > 0 ? f.place.length : 76.0f;
    float depth = f.place.depth > 0 ? f.place.depth : 16.0f;
    const float laneDepth = 5.0f;
    auto [ua, ub] = AddThroughLot(out, f, length, depth, laneDepth);
    float laneV = f.lotFront + laneDepth;
    float mid = (ua + ub) * 0.5f;
    RoadPose dock = f.Pose(mid, laneV);
    out.slots.push_back({"dock", dock, OnLot(0, AlongLot(out, 0, dock.position))});
    out.slots.push_back({"door", f.Pose(mid, f.lotFront + depth, -90), {}});
    out.furniture.push_back(
        {"warehouse", f.Raised(f.Pose(mid, f.lotFront + depth + 10, -90)), {40, 9, 20}});
}

void LayRaceStart(PlaceLayout& out, const Frame& f) {
    int slots = f.place.count > 0 ? f.place.count : 4;
    int lanes = f.road.Lanes(f.forward);
    for (int i = 0; i < slots; ++i) {
        int lane = lanes - 1 - (i % lanes);
        float u = -10.0f * static_cast<float>(i / lanes);
        float v = f.s * f.road.LaneOffset(f.forward, lane);
        out.slots.push_back({Numbered("grid", i), f.Pose(u, v), f.Lane(lane, u)});
    }
    out.furniture.push_back({"sign", f.Raised(f.Pose(4, f.kerb + 0.6f, -90)), {0.3f, 3, 0.3f}});
    KerbClear(out, f, -10.0f * static_cast<float>((slots - 1) / std::max(1, lanes)) - 8, 10);
}

}  // namespace

const PlaceSlot* PlaceLayout::Slot(const std::string& slotName) const {
    for (const PlaceSlot& s : slots)
        if (s.name == slotName) return &s;
    return nullptr;
}

PlaceLayout PlaceLayout::Make(const RoadGraph& graph, const RoadPlace& place) {
    PlaceLayout out;
    out.name = place.name;
    out.kind = place.kind;
    Frame f(graph, place);
    if (place.kind == "stop")
        LayStop(out, f);
    else if (place.kind == "terminal")
        LayTerminal(out, f);
    else if (place.kind == "fuel")
        LayFuel(out, f);
    else if (place.kind == "garage")
        LayGarage(out, f);
    else if (place.kind == "carpark")
        LayCarPark(out, f);
    else if (place.kind == "checkpost")
        LayCheckpost(out, f);
    else if (place.kind == "checkpoint")
        LayCheckPoint(out, f);
    else if (place.kind == "market")
        LayMarket(out, f);
    else if (place.kind == "warehouse")
        LayWarehouse(out, f);
    else if (place.kind == "racestart")
        LayRaceStart(out, f);
    return out;
}

const PlaceSlot* PlaceLayout::Find(const std::vector<PlaceLayout>& places, const std::string& ref,
                                   std::string* error) {
    size_t slash = ref.find('/');
    std::string place = ref.substr(0, slash);
    std::string slot = slash == std::string::npos ? std::string() : ref.substr(slash + 1);
    for (const PlaceLayout& p : places) {
        if (p.name != place) continue;
        if (slot.empty()) {
            for (const PlaceSlot& s : p.slots)
                if (s.reach.kind != LaneJoin::Kind::None) return &s;
            if (error) *error = "place '" + place + "' has no driving target";
            return nullptr;
        }
        if (const PlaceSlot* s = p.Slot(slot)) return s;
        if (error) *error = "place '" + place + "' has no slot '" + slot + "'";
        return nullptr;
    }
    if (error) *error = "no place named '" + place + "'";
    return nullptr;
}

std::vector<PlaceLayout> PlaceLayout::MakeAll(const RoadGraph& graph) {
    std::vector<PlaceLayout> all;
    all.reserve(graph.places().size());
    for (const RoadPlace& p : graph.places()) all.push_back(Make(graph, p));
    return all;
}

}  // namespace packages
