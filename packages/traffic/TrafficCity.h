#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "packages/roads/LaneGraph.h"
#include "packages/traffic/TrafficLanes.h"

namespace packages {

class PathNode;
class TrafficVehicleController;

// The traffic of one city as it drives: which cars have which lanes ahead
// of them, who may drive through each junction, and the path nodes laid
// along each road.
//
// Junctions. A car asks to drive its whole way through a junction (every
// connector to the next road lane) when it comes within braking distance of
// the stop line. It may go when
//   - no car allowed through the same junction before it is in, or within
//     kYieldDistance of, the zone of a connector in conflict with one of its
//     own (see TrafficLanes) and has still to get past it;
//   - no car that asked earlier and is still waiting wants a connector in
//     conflict with its own (first come, first served, so nobody waits for
//     ever);
// both only for zones within kYieldDistance of the line.
//   - there is room for it on the lane it will leave the junction by.
// A car that may go keeps that right until it has left the junction; one
// that may not stops at the line and asks again every step. Two cars allowed
// through that come to the zones of a conflict from farther off meet inside:
// the one nearer its zone goes first (TrafficVehicleController).
class TrafficCity {
public:
    static constexpr float kYieldDistance = 20.0f;  // m

    explicit TrafficCity(LaneGraph graph);

    const TrafficLanes& lanes() const { return lanes_; }

    // Cars with `edge` among the lanes they hold (behind, under or ahead of them).
    void Occupy(int edge, TrafficVehicleController* car);
    void Vacate(int edge, TrafficVehicleController* car);
    const std::vector<TrafficVehicleController*>& On(int edge) const;

    // Asks for `transit` (connectors of one junction), leaving by `exit`
    // (a road lane, or -1) with `room` metres free at its start. True when
    // the car may drive it now; it then holds the junction until
    // LeftJunction.
    bool RequestTransit(TrafficVehicleController* car, const std::vector<int>& transit, int exit,
                        float room);
    // The car no longer waits at its junction's line.
    void CancelRequest(TrafficVehicleController* car);
    void LeftJunction(TrafficVehicleController* car, int junction);
    // Everything the car held or asked for.
    void Forget(TrafficVehicleController* car);
    // How many cars hold or wait for junction `j` (tests).
    int Holding(int junction) const;
    int Waiting(int junction) const;

    // Path nodes on `road`, ordered by their distance along it.
    void AddNode(PathNode* node);
    void RemoveNode(PathNode* node);
    const std::vector<PathNode*>& NodesOn(int road) const;

private:
    struct Request {
        TrafficVehicleController* car = nullptr;
        uint64_t ticket = 0;
        std::vector<int> transit;
    };
    struct Junction {
        std::vector<TrafficVehicleController*> holding;
        std::vector<Request> waiting;
    };
    // Where each connector of a way starts, metres from its line.
    std::vector<float> Offsets(const std::vector<int>& transit) const;
    // Whether two ways meet near both their lines.
    bool InConflict(const std::vector<int>& a, const std::vector<int>& b) const;

    TrafficLanes lanes_;
    std::vector<std::vector<TrafficVehicleController*>> on_;
    std::map<int, Junction> junctions_;
    std::map<TrafficVehicleController*, int> waitingAt_;
    std::vector<std::vector<PathNode*>> nodes_;
    uint64_t nextTicket_ = 1;
};

}  // namespace packages
