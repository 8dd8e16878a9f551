#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/LaneGraph.h"

namespace packages {

// The lane graph as computer-driven traffic drives it: road lanes and the
// connectors through junctions and round the roundabout (no lane changes, no
// lots). What a car needs to know about the road ahead is worked out here,
// once: where it may go on from a lane, how fast each metre may be taken,
// where the zebra crossings are and, per junction, which connectors get in
// each other's way and where.
//
// Two connectors of one junction are in conflict where a car on one and a
// car on the other could touch: both are swept with a box of kBoxLength by
// kBoxWidth (every traffic car fits inside it) a metre at a time, and each
// keeps the stretch of its centre positions where the boxes overlap (its
// zone). Connectors that follow each other (one ends where the other starts)
// are not in conflict: a car on the second is simply ahead of one on the first.
class TrafficLanes {
public:
    static constexpr float kBoxLength = 5.4f;  // m, with a margin
    static constexpr float kBoxWidth = 2.4f;   // m, with a margin
    // How hard traffic takes its curves (m/s²): gentler than the autopilot.
    static constexpr float kLateralAccel = 2.5f;
    // Half the width of a zebra crossing along its road.
    static constexpr float kCrossingHalfLength = 2.0f;

    // Centre positions along an edge, metres from its start; a zone may run a
    // few metres past either end (a car's body sticks out over the stop line).
    struct Zone {
        float from = 0, to = 0;
    };
    struct Conflict {
        int other = -1;  // the other connector
        Zone mine, theirs;
    };
    // A zebra crossing over a road lane: `from`..`to` along the lane, and the
    // strip across the whole road where people walk.
    struct Crossing {
        float from = 0, to = 0;
        engine::Vector3 centre;  // on the road's centre line
        engine::Vector3 along;   // the road's direction there
        float halfLength = 0;    // along the road
        float halfWidth = 0;     // across it, kerb to kerb and a little more
        bool Contains(const engine::Vector3& p, float radius) const;
    };

    explicit TrafficLanes(LaneGraph graph);

    const LaneGraph& graph() const { return graph_; }
    const LaneEdge& edge(int e) const { return graph_.edges()[static_cast<size_t>(e)]; }
    float Length(int e) const { return edge(e).length(); }

    // Road lanes and junction connectors (turns, the ring, on and off it).
    bool IsTraffic(int e) const;
    bool IsConnector(int e) const;
    // Traffic edges starting where `e` ends.
    const std::vector<int>& Next(int e) const { return next_[static_cast<size_t>(e)]; }
    // For a road lane that ends at a junction: every way through it, each a
    // chain of connectors from the stop line to the start of a road lane
    // (one turn, or onto the ring, round it and off). Empty where the lane
    // simply carries on.
    const std::vector<std::vector<int>>& Transits(int roadEdge) const {
        return transits_[static_cast<size_t>(roadEdge)];
    }
    // The road lanes of `road` running one way, in no particular order.
    const std::vector<int>& RoadLanes(int road, bool forward) const;

    // The fastest a car should take metre `along` of `e` (m/s): its curve at
    // kLateralAccel and the road's limit.
    float AdvisedSpeed(int e, float along) const;
    // The same for the curve alone, whatever the limit.
    float CurveSpeed(int e, float along) const;
    const std::vector<Crossing>& Crossings(int e) const {
        return crossings_[static_cast<size_t>(e)];
    }
    // The connectors of the same junction that `e` is in conflict with.
    const std::vector<Conflict>& Conflicts(int e) const;

    // A point on `e` and its flat direction; straight on beyond either end.
    engine::Vector3 PointOn(int e, float along) const;
    engine::Vector3 DirectionOn(int e, float along) const;

    // Metres from every node to `p` along the traffic edges: to any node
    // within `radius` of it, and from there straight to it (so a point on a
    // two-way road is reached by either of its lanes). Infinity where there
    // is no way.
    std::vector<float> DistancesTo(const engine::Vector3& p, float radius) const;

private:
    void BuildConflicts(int junction) const;

    LaneGraph graph_;
    std::vector<char> traffic_;
    std::vector<std::vector<int>> next_;
    std::vector<std::vector<std::vector<int>>> transits_;
    std::vector<std::vector<float>> curve_;  // m/s, per metre
    std::vector<std::vector<Crossing>> crossings_;
    std::vector<std::vector<int>> roadLanes_;  // [road * 2 + (forward ? 0 : 1)]
    std::vector<std::vector<int>> junctionEdges_;
    mutable std::vector<char> conflictsBuilt_;  // per junction
    mutable std::vector<std::vector<Conflict>> conflicts_;
};

}  // namespace packages
