#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "packages/roads/Polyline.h"

namespace packages {

// A bad city file: the message names the file and the field.
class RoadGraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RoadSide { Right = 0, Left = 1 };

// A junction: where road segments meet. A roundabout is a junction with a
// ring: its segments reach the centre and the builder cuts them at the ring.
struct RoadJunction {
    std::string name;
    engine::Vector3 position;
    float roundaboutRadius = 0;  // outer kerb of the ring; 0 = a plain junction
    float islandRadius = 0;      // the raised middle of a roundabout
    std::vector<int> segments;   // every segment that starts or ends here
    bool IsRoundabout() const { return roundaboutRadius > 0; }
};

// One stretch of a road between two junctions, with its bends. Its centre
// line runs from the centre of `from` to the centre of `to`.
struct RoadSegment {
    int road = -1;
    int from = -1, to = -1;
    Polyline centre;
    float startAt = 0;  // distance along the whole road where this segment starts
};

// A named road: one or more segments in a chain, all with the same cross
// section. "Forward" is the direction of the chain (first junction to last).
// Traffic keeps to the right: forward lanes lie right of the centre line.
struct Road {
    std::string name;
    std::vector<int> segments;
    int lanesForward = 1, lanesBackward = 1;
    float laneWidth = 3.5f;
    float pavement = 4.0f;     // pavement width on each side
    float speedLimit = 50.0f;  // km/h
    float cornerRadius = 10.0f;
    std::string district;
    std::vector<float> crossings;  // mid-block zebra crossings, distances along the road
    float length = 0;

    float width() const { return static_cast<float>(lanesForward + lanesBackward) * laneWidth; }
    bool OneWay() const { return lanesForward == 0 || lanesBackward == 0; }
    // Sideways offset from the centre line (right of the chain positive) of
    // lane `lane` of one direction; lane 0 is the one nearest the middle of
    // the road, the last one runs along the kerb.
    float LaneOffset(bool forward, int lane) const;
    int Lanes(bool forward) const { return forward ? lanesForward : lanesBackward; }
};

// A named place on a road: its side is relative to the road's forward
// direction; `at` is the distance along the road.
struct RoadPlace {
    std::string name;
    std::string kind;  // stop, terminal, fuel, garage, carpark, checkpost, checkpoint, market,
                       // warehouse, racestart
    int road = -1;
    float at = 0;
    RoadSide side = RoadSide::Right;
    int count = 0;     // pumps, bays, slots: what the kind counts
    float length = 0;  // size along the road (lots), 0 = the kind's default
    float depth = 0;   // size away from the road (lots), 0 = the kind's default
    // The direction of travel that serves the place: traffic keeps right, so
    // a place on the right side is reached driving forward.
    bool ServedForward() const { return side == RoadSide::Right; }
};

// How a district's blocks are dressed.
struct RoadDistrict {
    std::string name;
    float minHeight = 8, maxHeight = 20;  // building heights
    float minFrontage = 12, maxFrontage = 30;
    float minDepth = 10, maxDepth = 22;
    float treeSpacing = 24;  // along pavements; 0 = none
    float lampSpacing = 30;
    std::string style;  // which building looks: "town", "offices", "harbour", "suburb", "industry"
};

// The city's road network as data (assets/city/*.json). The reader checks
// every name and number; nothing here knows about meshes or physics.
class RoadGraph {
public:
    // Roads are at y = 0; pavements, blocks and everything beside the roads
    // stand this much higher behind a kerb.
    static constexpr float kKerbHeight = 0.15f;

    static RoadGraph Load(const std::filesystem::path& file);
    // `file` is only used in messages.
    static RoadGraph Parse(const std::string& text, const std::string& file);

    engine::Vector3 boundsMin() const { return boundsMin_; }
    engine::Vector3 boundsMax() const { return boundsMax_; }
    const std::vector<RoadJunction>& junctions() const { return junctions_; }
    const std::vector<Road>& roads() const { return roads_; }
    const std::vector<RoadSegment>& segments() const { return segments_; }
    const std::vector<RoadPlace>& places() const { return places_; }
    const std::vector<RoadDistrict>& districts() const { return districts_; }

    int FindJunction(const std::string& name) const;
    int FindRoad(const std::string& name) const;
    int FindPlace(const std::string& name) const;
    // The district of a road (the default one when the road names none).
    const RoadDistrict& DistrictOf(const Road& road) const;

    // The whole centre line of a road, first junction to last.
    Polyline RoadLine(int road) const;
    // The segment holding distance `at` of a road, and the distance into it.
    struct SegmentPosition {
        int segment = -1;
        float along = 0;
    };
    SegmentPosition SegmentAt(int road, float at) const;
    // A point `offset` metres right of the road's centre line at `at`.
    engine::Vector3 PointOnRoad(int road, float at, float offset) const;
    engine::Vector3 DirectionOnRoad(int road, float at) const;
    // How far from the centre of junction `junction` the junction's own
    // surface reaches along segment `segment` (one of its segments): lanes
    // end and stop lines are painted there, the kerb corners round off
    // inside it. Plain junctions: the widest other road's half width plus
    // the larger corner radius plus a margin; roundabouts: the ring plus a
    // margin; a junction with one road (a dead end): the road's half width.
    float JunctionClearance(int junction, int segment) const;
    // The corner radius used between roads at a junction (the largest of
    // its roads' radii).
    float CornerRadius(int junction) const;

private:
    engine::Vector3 boundsMin_, boundsMax_;
    std::vector<RoadJunction> junctions_;
    std::vector<Road> roads_;
    std::vector<RoadSegment> segments_;
    std::vector<RoadPlace> places_;
    std::vector<RoadDistrict> districts_;  // the first is the default
    std::vector<Polyline> roadLines_;
};

}  // namespace packages
