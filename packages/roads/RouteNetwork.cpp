/*
 * Loads a city's lane graph on first request and keeps it, or the reason it failed, in a map keyed
 * by name. Graph, Planner and PlanFrom all go through Get, which fills an entry once, while
 * Install puts a ready-made graph there instead. A planner refers to the graph stored beside it,
 * so the two are replaced together.
 */
#include "packages/roads/RouteNetwork.h"

#include "engine/object/GameObject.h"

#include "engine/Engine.h"
#include "engine/core/AssetName.h"
#include "engine/core/Log.h"

namespace packages {

RouteNetwork::RouteNetwork(engine::Engine& engine) : engine_(engine) {}

RouteNetwork::~RouteNetwork() = default;

RouteNetwork::City& RouteNetwork::Get(const std::string& name) {
    auto it = cities_.find(name);
    if (it != cities_.end()) return it->second;
    // The entry is made before the name is checked or the file read, so a failure is remembered
    // too: later calls return at the lookup above without a second try or log line.
    City& city = cities_[name];
    if (!engine::AssetName::IsSafe(name)) {
        city.error = "'" + name + "' is not a city name (letters, digits, '_', '-', '/')";
    } else {
        try {
            RoadGraph roads =
                RoadGraph::Load(engine_.config().assetRoot / "city" / (name + ".json"));
            city.graph =
                std::make_unique<LaneGraph>(LaneGraph::Build(roads, PlaceLayout::MakeAll(roads)));
            for (const std::string& p : city.graph->problems())
                engine::Log::Error("city " + name + ": " + p);
        } catch (const RoadGraphError& e) {
            city.error = e.what();
        }
    }
    if (city.graph) {
        city.planner = std::make_unique<RoutePlanner>(*city.graph);
    } else {
        engine::Log::Error("no routes in city " + name + ": " + city.error);
    }
    return city;
}

const LaneGraph* RouteNetwork::Graph(const std::string& city) {
    return Get(city).graph.get();
}

RoutePlanner* RouteNetwork::Planner(const std::string& city) {
    return Get(city).planner.get();
}

// Does not load anything: a city nobody has asked for yet gives an empty string, just like one
// that loaded well.
std::string RouteNetwork::error(const std::string& city) const {
    auto it = cities_.find(city);
    return it == cities_.end() ? std::string() : it->second.error;
}

void RouteNetwork::Install(const std::string& name, LaneGraph graph) {
    City& city = cities_[name];
    // The planner goes first because it refers to the graph replaced next. Pointers got earlier
    // from Graph or Planner for this city are dead afterwards.
    city.planner.reset();
    city.graph = std::make_unique<LaneGraph>(std::move(graph));
    city.planner = std::make_unique<RoutePlanner>(*city.graph);
    city.error.clear();
}

engine::GameObject* RouteNetwork::PlayerVehicle(engine::GameObject* preferred) {
    if (preferred) return preferred;
    auto players = engine::GameObject::FindGameObjectsWithTag("Player");
    return players.empty() ? nullptr : players.front();
}

Route RouteNetwork::PlanFrom(engine::GameObject* vehicle, const std::string& place,
                             const std::string& city) {
    Route route;
    RoutePlanner* planner = Planner(city);
    if (place.empty()) {
        route.error = "no place to go to";
    } else if (!vehicle) {
        route.error = "no vehicle to start from (nothing is tagged Player)";
    } else if (!planner) {
        route.error = "no routes in city '" + city + "'";
    } else {
        engine::Vector3 f = vehicle->transform().forward();
        // Height is dropped from the forward direction, so a vehicle pitched on a slope still
        // gives a flat heading.
        RoadPose pose{vehicle->transform().position(),
                      Polyline::YawOf(engine::Vector3{f.x, 0, f.z})};
        route = planner->Plan(pose, place);
    }
    return route;
}

}  // namespace packages
