/*
 * Builds a city's traffic on first request and reuses it until the route network returns a
 * different graph pointer.
 */
#include "packages/traffic/TrafficSystem.h"

#include "engine/Engine.h"
#include "packages/roads/RouteNetwork.h"

namespace packages {

TrafficSystem::TrafficSystem(engine::Engine& engine) : engine_(engine) {}

TrafficSystem::~TrafficSystem() = default;

TrafficSystem& TrafficSystem::Current() {
    return engine::Engine::Current().Subsystem<TrafficSystem>();
}

TrafficCity* TrafficSystem::City(const std::string& name) {
    const LaneGraph* graph = engine_.Subsystem<RouteNetwork>().Graph(name);
    Entry& entry = cities_[name];
    if (entry.from != graph) {
        // The move empties the entry, so when the graph has become null the caller gets null, not
        // the old city.
        if (entry.city) retired_.push_back(std::move(entry.city));
        entry.from = graph;
        if (graph) entry.city = std::make_unique<TrafficCity>(*graph);
    }
    return entry.city.get();
}

}  // namespace packages
