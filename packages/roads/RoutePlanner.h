#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "packages/roads/LaneGraph.h"
#include "packages/roads/Route.h"

namespace packages {

// Plans legal routes over a lane graph: along lane directions and allowed
// turns only, the quickest by travel time (the graph's edge costs: the speed
// limits, the speed curves can be taken at, small penalties for turns and
// lane changes). A* with the straight distance at the city's highest limit
// as the estimate, so the answer is the true quickest.
//
// The planner keeps search buffers between calls: use one planner per thread.
class RoutePlanner {
public:
    struct Options {
        float lateralAccel = 3.0f;   // m/s², for the advised speeds in curves
        float maxJoinDistance = 25;  // the start must be this close to a lane...
        float maxJoinAngle = 60;     // ...heading this close to its direction (degrees)
    };

    explicit RoutePlanner(const LaneGraph& graph) : graph_(graph) {}

    // From a vehicle's pose to a slot ("Place/slot" or a bare place name):
    // on to the nearest lane ahead, along the lanes to the slot's reach, then
    // on to the slot's pose.
    Route Plan(const RoadPose& from, const std::string& slot, const Options& options) const;
    Route Plan(const RoadPose& from, const std::string& slot) const {
        return Plan(from, slot, Options{});
    }
    // From one slot's pose to another slot.
    Route Between(const std::string& fromSlot, const std::string& toSlot,
                  const Options& options) const;
    Route Between(const std::string& fromSlot, const std::string& toSlot) const {
        return Between(fromSlot, toSlot, Options{});
    }

    const LaneGraph& graph() const { return graph_; }

private:
    // The quickest chain of edges from `start` (driven from `along`) to
    // node `target`; empty when there is none.
    std::vector<int> Search(int start, float along, int target) const;
    Route Assemble(const std::vector<int>& path, float along, const PlaceSlot& slot,
                   const Options& options) const;

    const LaneGraph& graph_;
    mutable std::vector<float> cost_;
    mutable std::vector<int> via_;  // the edge that reached each node
    mutable std::vector<uint32_t> seen_;
    mutable std::vector<uint32_t> done_;
    mutable uint32_t search_ = 0;
};

}  // namespace packages
