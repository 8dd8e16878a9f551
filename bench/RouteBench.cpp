// Lanes and routes over the game's city: building the lane graph, planning
// routes between its places, and what the autopilot adds to a physics step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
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
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    GameObject* bus = nullptr;
    packages::Autopilot* pilot = nullptr;
    int leg = 0, arrived = 0;

    explicit DriveScene(bool autopilot) {
        dir = std::filesystem::temp_directory_path() /
              ("kerbside-route-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = dir;
        eng = std::make_unique<engine::Engine>(config);
        GameObject* ground = GameObject::Create("Ground");
        ground->tag = "Road";
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({2400, 1, 2400});
        // Four buildings in every block, back from the pavements.
        for (int bz = 0; bz < 8; ++bz)
            for (int bx = 0; bx < 8; ++bx)
                for (int k = 0; k < 4; ++k) {
                    float cx = -875.0f + 250.0f * static_cast<float>(bx) + (k & 1 ? 55.0f : -55.0f);
                    float cz = -875.0f + 250.0f * static_cast<float>(bz) + (k & 2 ? 55.0f : -55.0f);
                    GameObject* b = GameObject::Create("Building");
                    b->transform().SetPosition({cx, 10, cz});
                    b->AddComponent<engine::BoxCollider>()->SetSize({80, 20, 80});
                }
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
    ~DriveScene() {
        eng.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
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
