#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/EngineSubsystem.h"
#include "packages/traffic/TrafficCity.h"

namespace engine {
class Engine;
}

namespace packages {

// The engine's traffic: one TrafficCity per city the route network knows
// (read through it, so a city installed there for a test drives here too).
class TrafficSystem : public engine::EngineSubsystem {
public:
    // Traffic cars are on their own layer: they see each other through the
    // lanes they hold, not through physics, and their downward rays and
    // sensors look past one another. Path nodes have a layer of their own
    // that takes part in no collision at all.
    static constexpr int kTrafficLayer = 8;
    static constexpr int kPathNodeLayer = 9;

    explicit TrafficSystem(engine::Engine& engine);
    ~TrafficSystem() override;

    // The running engine's system.
    static TrafficSystem& Current();

    // Null when the route network cannot read the city (it says why in the log).
    TrafficCity* City(const std::string& name);

private:
    engine::Engine& engine_;
    struct Entry {
        const LaneGraph* from = nullptr;
        std::unique_ptr<TrafficCity> city;
    };
    std::map<std::string, Entry> cities_;
    // Cities built from a graph that was later replaced stay until the end,
    // so a car still holding one never reads freed memory.
    std::vector<std::unique_ptr<TrafficCity>> retired_;
};

}  // namespace packages
