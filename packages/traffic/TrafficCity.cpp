/*
 * Keeps the shared record that cars consult while driving: who is on which lane, who holds or
 * waits for which junction, and which path nodes lie along which road. A car calls RequestTransit
 * until it is granted, which moves it from the junction's waiting list to its holding list, and
 * LeftJunction takes it off again. The lists store plain pointers, so a car must go through
 * Forget, and a node through RemoveNode, before it is destroyed.
 */
#include "packages/traffic/TrafficCity.h"

#include <algorithm>

#include "packages/traffic/PathNode.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace packages {

namespace {
template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}
}  // namespace

// The sizes are read from `lanes_` because `graph` has been moved from by then. Both tables keep
// these sizes, and edge and road numbers index straight into them.
TrafficCity::TrafficCity(LaneGraph graph) : lanes_(std::move(graph)) {
    on_.assign(lanes_.graph().edges().size(), {});
    nodes_.assign(lanes_.graph().roads().roads().size(), {});
}

void TrafficCity::Occupy(int edge, TrafficVehicleController* car) {
    auto& list = on_[static_cast<size_t>(edge)];
    // A car is listed once however often it occupies the lane, so a single Vacate undoes it.
    if (std::find(list.begin(), list.end(), car) == list.end()) list.push_back(car);
}

void TrafficCity::Vacate(int edge, TrafficVehicleController* car) {
    EraseValue(on_[static_cast<size_t>(edge)], car);
}

const std::vector<TrafficVehicleController*>& TrafficCity::On(int edge) const {
    return on_[static_cast<size_t>(edge)];
}

// Connectors of 8, 12 and 5 m give offsets 0, 8 and 20.
std::vector<float> TrafficCity::Offsets(const std::vector<int>& transit) const {
    std::vector<float> out;
    float at = 0;
    for (int e : transit) {
        out.push_back(at);
        at += lanes_.Length(e);
    }
    return out;
}

bool TrafficCity::InConflict(const std::vector<int>& a, const std::vector<int>& b) const {
    std::vector<float> offA = Offsets(a), offB = Offsets(b);
    for (size_t i = 0; i < a.size(); ++i)
        for (const TrafficLanes::Conflict& c : lanes_.Conflicts(a[i])) {
            // Zones are measured from the connector's own start, so the offset is added to get
            // metres from the line: a zone at 15 on a connector starting at 8 is 23 m in and is
            // skipped.
            if (offA[i] + c.mine.from > kYieldDistance) continue;
            auto it = std::find(b.begin(), b.end(), c.other);
            if (it == b.end()) continue;
            if (offB[static_cast<size_t>(it - b.begin())] + c.theirs.from <= kYieldDistance)
                return true;
        }
    return false;
}

bool TrafficCity::RequestTransit(TrafficVehicleController* car, const std::vector<int>& transit,
                                 int exit, float room) {
    // With no connectors to drive there is nothing to hold, so the car is let go without being
    // recorded.
    if (transit.empty()) return true;
    int j = lanes_.edge(transit.front()).junction;
    auto was = waitingAt_.find(car);
    // A car waits at one junction at a time; asking at another gives up its old place and ticket.
    if (was != waitingAt_.end() && was->second != j) CancelRequest(car);
    Junction& junction = junctions_[j];

    // Keep the place in the queue from the first time it asked.
    Request* mine = nullptr;
    for (Request& r : junction.waiting)
        if (r.car == car) mine = &r;
    if (!mine) {
        junction.waiting.push_back({car, nextTicket_++, transit});
        // Taken after push_back, which may move the requests in memory.
        mine = &junction.waiting.back();
        waitingAt_[car] = j;
    }
    // A car that changes its way keeps its ticket, but others are now checked against the new way.
    mine->transit = transit;
    uint64_t ticket = mine->ticket;

    // Someone allowed through is in, or close to, the zone of a connector
    // in conflict with ours. (Those farther off meet us inside, where the
    // one nearer its zone goes first: see TrafficVehicleController.)
    std::vector<float> offsets = Offsets(transit);
    for (TrafficVehicleController* other : junction.holding) {
        if (other == car) continue;
        for (size_t i = 0; i < transit.size(); ++i)
            for (const TrafficLanes::Conflict& c : lanes_.Conflicts(transit[i])) {
                if (offsets[i] + c.mine.from > kYieldDistance) continue;
                float along = 0;
                // For a zone from 12 to 18 on the other car's connector, it blocks us while its
                // centre is between -8 and 18. Negative values are places before the connector
                // starts.
                if (other->CentreAlong(c.other, &along) && along <= c.theirs.to &&
                    along >= c.theirs.from - kYieldDistance)
                    return false;
            }
    }
    // Someone who asked first still waits for a way that meets ours near
    // both lines.
    for (const Request& r : junction.waiting)
        if (r.car != car && r.ticket < ticket && InConflict(transit, r.transit)) return false;
    // The way out is full.
    if (exit >= 0) {
        // What counts is the other car's rear: a centre at 6 m with a half length of 2.2 leaves
        // 3.8 m, too little if `room` is 5.
        for (TrafficVehicleController* other : On(exit)) {
            if (other == car) continue;
            float along = 0;
            if (other->CentreAlong(exit, &along) && along - other->halfLength() < room)
                return false;
        }
    }

    // Reached when nothing stood in the way; each refusal above returns with the request still
    // queued and its ticket intact.
    CancelRequest(car);
    if (std::find(junction.holding.begin(), junction.holding.end(), car) == junction.holding.end())
        junction.holding.push_back(car);
    return true;
}

void TrafficCity::CancelRequest(TrafficVehicleController* car) {
    auto it = waitingAt_.find(car);
    if (it == waitingAt_.end()) return;
    // The entry exists already, since `waitingAt_` is filled just after the junction's own. The
    // two must change together, or a car would keep a ghost place in the queue.
    auto& waiting = junctions_[it->second].waiting;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [car](const Request& r) { return r.car == car; }),
                  waiting.end());
    waitingAt_.erase(it);
}

void TrafficCity::LeftJunction(TrafficVehicleController* car, int junction) {
    auto it = junctions_.find(junction);
    if (it != junctions_.end()) EraseValue(it->second.holding, car);
}

void TrafficCity::Forget(TrafficVehicleController* car) {
    CancelRequest(car);
    for (auto& [j, junction] : junctions_) EraseValue(junction.holding, car);
    for (auto& list : on_) EraseValue(list, car);
}

int TrafficCity::Holding(int junction) const {
    auto it = junctions_.find(junction);
    return it == junctions_.end() ? 0 : static_cast<int>(it->second.holding.size());
}

int TrafficCity::Waiting(int junction) const {
    auto it = junctions_.find(junction);
    return it == junctions_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

void TrafficCity::AddNode(PathNode* node) {
    // Nodes with a road number outside the graph are ignored.
    if (node->road < 0 || static_cast<size_t>(node->road) >= nodes_.size()) return;
    auto& list = nodes_[static_cast<size_t>(node->road)];
    if (std::find(list.begin(), list.end(), node) != list.end()) return;
    auto at =
        std::upper_bound(list.begin(), list.end(), node,
                         [](const PathNode* a, const PathNode* b) { return a->along < b->along; });
    list.insert(at, node);
}

void TrafficCity::RemoveNode(PathNode* node) {
    // Searches all roads, so a node is found even if its `road` has changed since it was added.
    for (auto& list : nodes_) EraseValue(list, node);
}

const std::vector<PathNode*>& TrafficCity::NodesOn(int road) const {
    static const std::vector<PathNode*> none;
    if (road < 0 || static_cast<size_t>(road) >= nodes_.size()) return none;
    return nodes_[static_cast<size_t>(road)];
}

}  // namespace packages
