// The cost of the physics step in a city-sized scene: the player's bus
// driving on a triangle-mesh city, eight traffic-sized bodies and a few
// trigger volumes. Also the queries game code makes every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "packages/vehicle/VehicleInput.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A 1.2 km square of 5 m road tiles with 400 box buildings, as one mesh.
void AddCity(GameObject* city) {
    std::vector<Vector3> v;
    std::vector<int> t;
    const int n = 240;
    const float tile = 5.0f, half = n * tile / 2;
    // One more vertex than tiles on each side: 241 x 241 points from -600 to 600, shared between
    // neighbouring tiles.
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) v.push_back({x * tile - half, 0, z * tile - half});
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 = 241 vertices long, so tile x = 2, z = 1 has corners 243, 244, 484
            // and 485. The orders a, c, b and b, c, d give both triangles a right-hand normal
            // pointing up; swapping two indices would turn one over.
            int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            t.insert(t.end(), {a, c, b, b, c, d});
        }
    // Buildings on a 60 m grid, leaving the middle street free for the bus.
    for (int bz = 0; bz < 20; ++bz)
        for (int bx = 0; bx < 20; ++bx) {
            float cx = bx * 60.0f - 570, cz = bz * 60.0f - 570;
            // Centres run from -570 to 570, and those at -90, -30, 30 or 90 on both axes are
            // dropped: 16 of the 400 places stay empty.
            if (std::fabs(cx) < 100 && std::fabs(cz) < 100) continue;
            // w is half the width, so a building is 40 m across with 20 m of street to the next.
            // Heights run from 15 to 34 m: bx = 1, bz = 2 gives 15 + 13 = 28.
            float w = 20, h = 15 + static_cast<float>((bx * 7 + bz * 3) % 20);
            int base = static_cast<int>(v.size());
            // The bits of k pick the corner: 1 for +x, 2 for the roof, 4 for +z, so k = 5 is +x,
            // +z at ground level. The face table relies on this numbering, and base has to be
            // taken before these pushes.
            for (int k = 0; k < 8; ++k)
                v.push_back({cx + (k & 1 ? w : -w), k & 2 ? h : 0, cz + (k & 4 ? w : -w)});
            const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                      {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                      {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
            for (auto& f : faces) t.insert(t.end(), {base + f[0], base + f[1], base + f[2]});
        }
    city->AddComponent<engine::MeshCollider>()->SetMesh(std::move(v), std::move(t));
}

struct CityScene {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    std::vector<engine::Rigidbody*> traffic;
    float time = 0;

    CityScene() {
        dir = std::filesystem::temp_directory_path() /
              ("kerbside-physics-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = dir;
        eng = std::make_unique<engine::Engine>(config);
        AddCity(GameObject::Create("City"));
        GameObject* bus = engine::Instantiate(eng->templates().Get("vehicles/tuning/CityBus"));
        auto* input = bus->GetComponent<packages::VehicleInput>();
        input->throttle = 0.6f;
        input->steerRight = 0.3f;  // round and round the square
        for (int k = 0; k < 8; ++k) {
            GameObject* car = GameObject::Create("Car" + std::to_string(k));
            car->transform().SetPosition({-60.0f + 15.0f * static_cast<float>(k), 0.8f, 40});
            car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.5f, 4.5f});
            auto* rb = car->AddComponent<engine::Rigidbody>();
            rb->mass = 1200;
            traffic.push_back(rb);
        }
        for (int k = 0; k < 6; ++k) {
            GameObject* zone = GameObject::Create("Stop" + std::to_string(k));
            zone->transform().SetPosition({-50.0f + 20.0f * static_cast<float>(k), 1, 0});
            auto* box = zone->AddComponent<engine::BoxCollider>();
            box->SetSize({6, 3, 6});
            box->SetIsTrigger(true);
        }
        eng->RunFrames(50, 0.02f);  // everything settled on the ground
    }
    ~CityScene() {
        // The engine goes before its data folder is deleted; the error code keeps a failed removal
        // from throwing out of the destructor.
        eng.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // What a traffic system does each step: keep the cars going round.
    void DriveTraffic() {
        time += 0.02f;
        for (size_t k = 0; k < traffic.size(); ++k) {
            // The heading turns at 0.2 rad/s, which at 8 m/s is a circle of 40 m radius taking
            // about 31 s, with one radian between neighbours. The vertical speed is carried over
            // so that falling is not cancelled each step.
            float a = time * 0.2f + static_cast<float>(k);
            Vector3 v{std::cos(a) * 8, traffic[k]->velocity().y, -std::sin(a) * 8};
            traffic[k]->SetVelocity(v);
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    CityScene scene;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    for (auto _ : state) {
        scene.DriveTraffic();
        world.FixedStep(0.02f);
    }
    // Read once after the loop, so collecting the counters is not timed.
    engine::PhysicsWorld::Stats s = world.stats();
    state.counters["bodies"] = s.bodies;
    state.counters["contacts"] = s.contacts;
    state.counters["vehicles"] = s.vehicles;
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A whole engine frame of one physics step: input, vehicle controller, step, calls.
void BM_FrameWithOneStep(benchmark::State& state) {
    CityScene scene;
    for (auto _ : state) {
        scene.DriveTraffic();
        scene.eng->Frame(0.02f);
    }
}
BENCHMARK(BM_FrameWithOneStep)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownOntoTheCity(benchmark::State& state) {
    CityScene scene;
    engine::RaycastHit hit;
    float x = 0;
    for (auto _ : state) {
        // Moves the ray 7.3 m per iteration and wraps below 1000, so x - 500 stays within the
        // city. It starts above the tallest roof (34 m) and is long enough to reach the road; z =
        // 123 lies in a street, between building rows ending at 110 and starting at 130.
        x = std::fmod(x + 7.3f, 1000.0f);
        benchmark::DoNotOptimize(
            engine::Physics::Raycast({x - 500, 50, 123}, {0, -1, 0}, hit, 100));
    }
}
BENCHMARK(BM_RaycastDownOntoTheCity)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereAmongTraffic(benchmark::State& state) {
    CityScene scene;
    // Nothing is stepped here, so the query repeats on the same settled scene, between the cars
    // placed at x = -30 and x = -15.
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics::OverlapSphere({-20, 1, 40}, 10));
}
BENCHMARK(BM_OverlapSphereAmongTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace
