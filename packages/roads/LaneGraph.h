#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/PlaceLayout.h"
#include "packages/roads/Polyline.h"
#include "packages/roads/RoadGraph.h"

namespace packages {

// What a lane edge is.
enum class LaneKind {
    Road,        // a stretch of one lane of a road segment, stop line to stop line
    Turn,        // through a plain junction, from a lane end to a lane start
    LaneChange,  // from one lane of a segment to the next one over
    Ring,        // a stretch of a roundabout's ring, counter-clockwise
    RingEntry,   // from an arm onto the ring (a right turn)
    RingExit,    // from the ring onto an arm (a right turn)
    Lot,         // a driving line inside a place (forecourt, aisle, bay)
};

const char* LaneKindName(LaneKind kind);

// One directed driving line between two nodes of the lane graph.
struct LaneEdge {
    LaneKind kind = LaneKind::Road;
    Polyline line;
    int from = -1, to = -1;  // nodes
    float speedLimit = 50;   // km/h
    float cost = 0;          // seconds, what the route planner minimises
    // Road, LaneChange: the road and segment it runs on; Turn, RingExit: the
    // road it leads onto. `lane` is the lane it runs in or leads into.
    int road = -1;
    int segment = -1;
    bool forward = true;
    int lane = 0;
    int junction = -1;  // Turn, Ring, RingEntry, RingExit
    int place = -1;     // Lot: the place and its lot lane
    int lotLane = -1;
    float length() const { return line.length(); }
};

struct LaneNode {
    engine::Vector3 position;
    std::vector<int> out, in;  // edges
    bool bayEnd = false;       // the end of a parking bay: a dead end by design
};

// Every lane of the city as a directed graph, built from the road graph and
// the places' layouts. Traffic keeps right. Road lanes end at the junctions'
// stop lines (RoadGraph::JunctionClearance) and are joined through each
// junction by turn curves:
//   - never back onto the segment it came from (no U-turns);
//   - right turns from the kerb lane into the kerb lane, left turns from lane
//     0 into lane 0, straight on lane to lane; a one-lane approach does all;
//   - a lane end that would be left with no way on (a bend where the road
//     only goes one way) takes every movement into the same lane number.
// Segments with more than one lane in a direction have lane changes every
// hundred metres or so. A roundabout is one ring lane run counter-clockwise
// seen from above, entered by turning right off every lane of an arm and left
// by turning right into any lane of an arm. Lot lanes join road lanes (and
// each other) where their LaneJoin says: the lanes are split there.
class LaneGraph {
public:
    // Travel cost: seconds at the speed limit, turns and ring curves at the
    // speed a vehicle turning at kCostLateralAccel can take them, plus a
    // small penalty per turn and lane change so routes do not weave.
    static constexpr float kCostLateralAccel = 3.0f;
    static constexpr float kTurnPenalty = 2.0f;        // seconds
    static constexpr float kLaneChangePenalty = 3.0f;  // seconds
    static constexpr float kLotSpeedLimit = 15.0f;     // km/h, inside places

    // The graph keeps its own copies of the road graph and the layouts.
    static LaneGraph Build(const RoadGraph& roads, const std::vector<PlaceLayout>& places);

    const RoadGraph& roads() const { return roads_; }
    const std::vector<PlaceLayout>& places() const { return places_; }
    const std::vector<LaneNode>& nodes() const { return nodes_; }
    const std::vector<LaneEdge>& edges() const { return edges_; }
    // What is wrong with the city as a lane graph (a lane end with no way on,
    // a lot lane joining a lane inside a junction...), one readable line each.
    // Empty for a sound city.
    const std::vector<std::string>& problems() const { return problems_; }
    float maxSpeedLimit() const { return maxSpeedLimit_; }

    // The node a slot's `reach` joins, or -1 (the slot is no driving target).
    int SlotNode(int place, int slot) const;
    // Finds "Place/slot" (see PlaceLayout::Find) and its node; -1 with
    // `error` set when there is none.
    int SlotNode(const std::string& ref, const PlaceSlot** slot, std::string* error) const;

    // Where a vehicle at a pose is on the lanes: the nearest edge whose
    // direction is within `maxAngle` degrees of the heading, no farther than
    // `maxDistance` metres. edge -1 when none is.
    struct Position {
        int edge = -1;
        float along = 0;     // metres along the edge
        float distance = 0;  // flat metres from the pose
    };
    Position Locate(const RoadPose& pose, float maxAngle = 60.0f, float maxDistance = 25.0f) const;

    // One line naming an edge, for messages and tests.
    std::string Describe(int edge) const;

    // The curve every connector is drawn with: a cubic leaving p0 along d0
    // and arriving at p3 along d3, sampled about every metre. Turns come out
    // near circular, sideways shifts as a smooth S.
    static Polyline Curve(const engine::Vector3& p0, const engine::Vector3& d0,
                          const engine::Vector3& p3, const engine::Vector3& d3);

private:
    RoadGraph roads_;
    std::vector<PlaceLayout> places_;
    std::vector<LaneNode> nodes_;
    std::vector<LaneEdge> edges_;
    std::vector<std::vector<int>> slotNodes_;  // [place][slot]
    std::vector<std::string> problems_;
    float maxSpeedLimit_ = 0;
};

}  // namespace packages
