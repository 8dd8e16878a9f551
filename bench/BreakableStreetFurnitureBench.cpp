// The swap of the city's lamps and hydrants for live furniture copies round
// the player's vehicle: one physics step (one frame) of the game's city with a
// stand-in vehicle driving along MarketStreet at 15 m/s: with the swap
// (Arg 1), without it (Arg 0), and without it in a city whose lamps and
// hydrants are baked into the tile meshes like the other props (Arg 2, the
// city as it was before they had boxes of their own).
//
//   ./build-release/bench/kerbside_bench --benchmark_filter=StreetFurniture
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/vehicle/BreakableStreetFurniture.h"
#include "packages/roads/City.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

void BM_StreetFurnitureSwapStep(benchmark::State& state) {
    const bool swap = state.range(0) == 1, allBaked = state.range(0) == 2;
    const fs::path data =
        fs::temp_directory_path() / ("kerbside-furniture-bench-" + std::to_string(::getpid()));
    {
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = data;
        engine::Engine eng(config);
        // A registry naming an orchestrator that never runs, holding the vehicle.
        auto* refs = GameObject::Create("ReferenceManager")->AddComponent<game::ReferenceManager>();
        GameObject* orchestrator = GameObject::Create("GameManager");
        orchestrator->SetActive(false);
        refs->GameManager = orchestrator->AddComponent<game::GameManager>();
        GameObject* vehicle = GameObject::Create("Vehicle");
        vehicle->tag = "Player";
        refs->GameManager->CurrentVehicle = vehicle;

        GameObject* cityObject = GameObject::Create("City");
        cityObject->SetActive(false);
        auto* city = cityObject->AddComponent<packages::City>();
        if (allBaked) city->breakableKinds.clear();
        game::BreakableStreetFurniture* furniture = nullptr;
        if (swap) {
            furniture = cityObject->AddComponent<game::BreakableStreetFurniture>();
            furniture->lampTemplate = &eng.templates().Get("furniture/StreetLamp");
            furniture->hydrantTemplate = &eng.templates().Get("furniture/FireHydrant");
        }
        cityObject->SetActive(true);
        if (!city->built()) {
            state.SkipWithError("the city was not built");
            return;
        }
        const packages::RoadGraph& g = city->graph();
        const int road = g.FindRoad("MarketStreet");
        const float length = g.RoadLine(road).length();
        const float lane = g.roads()[static_cast<size_t>(road)].LaneOffset(true, 0);
        float along = 20, step = 0.3f;  // 15 m/s at 50 steps a second
        auto drive = [&] {
            along += step;
            if (along > length - 20 || along < 20) step = -step;  // and back again
            vehicle->transform().SetPosition(g.PointOnRoad(road, along, lane) +
                                             engine::Vector3{0, 0.5f, 0});
            eng.Frame(0.02f);
        };
        for (int k = 0; k < 100; ++k) drive();  // the colliders joined, the first copies made
        for (auto _ : state) drive();
        if (furniture) {
            state.counters["live"] = static_cast<double>(furniture->LiveCount());
            state.counters["copiesMade"] = static_cast<double>(furniture->CopiesMade());
            state.counters["looks"] = static_cast<double>(furniture->sweeps());
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_StreetFurnitureSwapStep)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0);

}  // namespace
