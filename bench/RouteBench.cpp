// Lanes and routes over the game's city: building the lane graph, planning
// routes between its places, and what the autopilot adds to a physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchCity.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "packages/roads/Autopilot.h"
#include "packages/roads/LaneGraph.h"
#include "packages/roads/RouteNetwork.h"
#include "packages/roads/RoutePlanner.h"
#include "packages/vehicle/VehicleInput.h"

namespace {

using engine::GameObject;
using engine::Vector3;

packages::RoadGraph CityRoads() {
    return packages::RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json");
}

void BM_LaneGraphBuild(benchmark::State& state) {
    packages::RoadGraph roads = CityRoads();
    std::vector<packages::PlaceLayout> places = packages::PlaceLayout::MakeAll(roads);
    size_t edges = 0;
    for (auto _ : state) {
        packages::LaneGraph g = packages::LaneGraph::Build(roads, places);
        edges = g.edges().size();
        benchmark::DoNotOptimize(edges);
    }
    state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_LaneGraphBuild)->Unit(benchmark::kMillisecond);

// 100 routes between random driving slots (parking bays only as targets:
// nothing drives out of one), planned one after the other.
void BM_Plan100Routes(benchmark::State& state) {
    packages::RoadGraph roads = CityRoads();
    packages::LaneGraph g =
        packages::LaneGraph::Build(roads, packages::PlaceLayout::MakeAll(roads));
    packages::RoutePlanner planner(g);
    std::vector<std::string> from, to;
    for (const auto& p : g.places())
        for (const auto& s : p.slots) {
            if (s.reach.kind == packages::LaneJoin::Kind::None) continue;
            to.push_back(p.name + "/" + s.name);
            if (p.kind != "carpark") from.push_back(p.name + "/" + s.name);
        }
    std::mt19937 rng(7);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int k = 0; k < 100; ++k)
        pairs.emplace_back(from[rng() % from.size()], to[rng() % to.size()]);
    double metres = 0;
    int found = 0;
    for (auto _ : state) {
        metres = 0;
        found = 0;
        for (const auto& [a, b] : pairs) {
            packages::Route r = planner.Between(a, b);
            metres += r.length;
            found += r.found ? 1 : 0;
        }
    }
    state.counters["found"] = found;
    state.counters["km"] = metres / 1000;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
}
BENCHMARK(BM_Plan100Routes)->Unit(benchmark::kMillisecond);

// The bus crossing the city on a flat slab among box buildings, one
// physics step a frame; with the autopilot driving, or with its own
// inputs held (the difference is the autopilot's cost per step).
struct DriveScene {
    bench::BenchCity city;
    engine::Engine* eng = &city.eng();
    GameObject* bus = nullptr;
    packages::Autopilot* pilot = nullptr;
    int leg = 0, arrived = 0;

    explicit DriveScene(bool autopilot) {
        auto& net = eng->Subsystem<packages::RouteNetwork>();
        const auto* start = packages::PlaceLayout::Find(net.Graph("City")->places(), "BusTerminal");
        bus = engine::Instantiate(eng->templates().Get("vehicles/tuning/CityBus"));
        bus->transform().SetPosition(start->pose.position);
        bus->transform().SetEulerAngles({0, start->pose.yaw, 0});
        eng->RunFrames(50, 0.02f);
        if (autopilot) {
            pilot = bus->AddComponent<packages::Autopilot>();
            Next();
        } else {
            bus->GetComponent<packages::VehicleInput>()->throttle = 0.5f;
            bus->GetComponent<packages::VehicleInput>()->steerRight = 0.2f;
        }
    }
    // Back and forth across the city.
    void Next() {
        if (pilot->state() == packages::Autopilot::State::Arrived) ++arrived;
        const char* legs[] = {"MarketNorth", "BusTerminal/bay1"};
        pilot->DriveTo(legs[leg++ % 2]);
    }
    void Step() {
        eng->Frame(0.02f);
        if (pilot && pilot->state() != packages::Autopilot::State::Driving) Next();
    }
};

void BM_FrameDrivenByAutopilot(benchmark::State& state) {
    DriveScene scene(true);
    for (auto _ : state) scene.Step();
    state.counters["legs"] = scene.leg;
    state.counters["arrived"] = scene.arrived;
}
BENCHMARK(BM_FrameDrivenByAutopilot)->Unit(benchmark::kMicrosecond);

void BM_FrameDrivenByHeldInputs(benchmark::State& state) {
    DriveScene scene(false);
    for (auto _ : state) scene.Step();
}
BENCHMARK(BM_FrameDrivenByHeldInputs)->Unit(benchmark::kMicrosecond);

}  // namespace
