// What computer-driven traffic costs a physics step: 8, 20 and 50 of the
// game's traffic cars driving the lanes of City.json on a flat slab among
// box buildings, one physics step a frame, against the same scene with no
// traffic. Cars are put on lanes spread over the whole city, at least 40 m
// apart, and drive where their junctions take them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BenchCity.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "packages/roads/Polyline.h"
#include "packages/traffic/TrafficSystem.h"
#include "packages/traffic/TrafficVehicleController.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct TrafficScene {
    bench::BenchCity city;
    engine::Engine* eng = &city.eng();
    std::vector<packages::TrafficVehicleController*> cars;

    explicit TrafficScene(int count) {
        const packages::TrafficLanes& lanes =
            eng->Subsystem<packages::TrafficSystem>().City("City")->lanes();
        std::vector<int> roadLanes;
        for (size_t e = 0; e < lanes.graph().edges().size(); ++e)
            if (lanes.edge(static_cast<int>(e)).kind == packages::LaneKind::Road &&
                lanes.Length(static_cast<int>(e)) > 30)
                roadLanes.push_back(static_cast<int>(e));
        std::mt19937 rng(11);
        std::shuffle(roadLanes.begin(), roadLanes.end(), rng);
        const char* kinds[] = {"traffic/Hatchback", "traffic/Saloon", "traffic/Van",
                               "traffic/Taxi",      "traffic/PickUp", "traffic/Bike"};
        std::vector<Vector3> taken;
        for (int e : roadLanes) {
            if (static_cast<int>(cars.size()) >= count) break;
            float along = lanes.Length(e) / 2;
            Vector3 p = lanes.PointOn(e, along);
            bool near = std::any_of(taken.begin(), taken.end(), [&](const Vector3& q) {
                return packages::Polyline::FlatDistance(p, q) < 40;
            });
            if (near) continue;
            taken.push_back(p);
            GameObject* car = engine::InstantiateDormant(
                eng->templates().Get(kinds[cars.size() % std::size(kinds)]));
            car->SetActive(false);
            eng->world().Awaken({car}, engine::ObjectSpace::Scene);
            car->transform().SetPositionAndRotation(
                p, engine::Quaternion::LookRotation(lanes.DirectionOn(e, along)));
            car->SetActive(true);
            cars.push_back(car->GetComponent<packages::TrafficVehicleController>());
        }
        eng->RunFrames(100, 0.02f);
    }
};

void BM_PhysicsStepWithTraffic(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    TrafficScene scene(count);
    for (auto _ : state) scene.eng->Frame(0.02f);
    int moving = 0;
    for (auto* c : scene.cars) moving += c->speed() > 0.5f ? 1 : 0;
    state.counters["cars"] = static_cast<double>(scene.cars.size());
    state.counters["moving"] = moving;
}
BENCHMARK(BM_PhysicsStepWithTraffic)
    ->Arg(0)
    ->Arg(8)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
