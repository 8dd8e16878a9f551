#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/EngineSubsystem.h"
#include "packages/roads/LaneGraph.h"
#include "packages/roads/RoutePlanner.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace packages {

// The lane graphs of the engine's cities, each read from
// assets/city/<name>.json and built once, on first use, with a planner over
// it. Route lines, the autopilot and the minimap share them.
class RouteNetwork : public engine::EngineSubsystem {
public:
    static constexpr const char* kDefaultCity = "City";

    explicit RouteNetwork(engine::Engine& engine);
    ~RouteNetwork() override;

    // Null when the city cannot be read or its name is no plain asset name;
    // the reason goes to the log once and stays in error().
    const LaneGraph* Graph(const std::string& city);
    RoutePlanner* Planner(const std::string& city);
    std::string error(const std::string& city) const;

    // Uses `graph` as city `name` from now on (tests, tools).
    void Install(const std::string& name, LaneGraph graph);

    // `preferred` when set, else the object tagged "Player".
    static engine::GameObject* PlayerVehicle(engine::GameObject* preferred);
    // The way from `vehicle` as it stands (position and heading) to `place`,
    // or a route that says why there is none.
    Route PlanFrom(engine::GameObject* vehicle, const std::string& place, const std::string& city);

private:
    struct City {
        std::unique_ptr<LaneGraph> graph;
        std::unique_ptr<RoutePlanner> planner;
        std::string error;
    };
    City& Get(const std::string& name);

    engine::Engine& engine_;
    std::map<std::string, City> cities_;
};

}  // namespace packages
