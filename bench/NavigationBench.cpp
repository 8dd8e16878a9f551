#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "engine/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/GameObject.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::NavMeshGeometry;
using engine::Vector3;

using bench::BenchEngine;

void AddBox(GameObject* parent, Vector3 pos, Vector3 size, NavMeshGeometry::Area area) {
    GameObject* o = GameObject::Create("Box", parent);
    o->transform().SetPosition(pos);
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->size = size;
    g->area = area;
}

// A city block: 200 x 200 m of ground with a 5 x 5 grid of 30 m buildings
// between 10 m streets, plus kiosks and bus shelters on the pavements.
engine::NavMeshSurface* MakeCityBlock(float cellSize) {
    GameObject* root = GameObject::Create("City");
    root->SetActive(false);
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    surface->cellSize = cellSize;
    surface->agentRadius = 0.4f;
    AddBox(root, {0, -0.1f, 0}, {200, 0.2f, 200}, NavMeshGeometry::Area::Walkable);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            Vector3 c{-80.0f + 40.0f * static_cast<float>(i), 0,
                      -80.0f + 40.0f * static_cast<float>(j)};
            AddBox(root, c + Vector3{0, 6, 0}, {30, 12, 30}, NavMeshGeometry::Area::Obstacle);
            AddBox(root, c + Vector3{17, 1, 0}, {1.5f, 2, 3}, NavMeshGeometry::Area::Obstacle);
            AddBox(root, c + Vector3{0, 1, 17}, {3, 2, 1.5f}, NavMeshGeometry::Area::Obstacle);
        }
    return surface;
}

// Mesh build time for the city block, cell size in centimetres as the argument.
void BM_NavMeshBuildCityBlock(benchmark::State& state) {
    BenchEngine be;
    engine::NavMeshSurface* surface = MakeCityBlock(static_cast<float>(state.range(0)) / 100.0f);
    surface->buildOnEnable = false;
    surface->gameObject()->SetActive(true);
    for (auto _ : state) {
        bool ok = surface->BuildNavMesh();
        if (!ok) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["tiles"] = surface->lastBuild().tiles;
    state.counters["polygons"] = surface->lastBuild().polygons;
}
BENCHMARK(BM_NavMeshBuildCityBlock)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// One navigation step (50 Hz) with 20 walkers crossing the city block
// between its streets; each turns round when it arrives.
void BM_NavigationStep20Walkers(benchmark::State& state) {
    BenchEngine be;
    MakeCityBlock(0.3f)->gameObject()->SetActive(true);
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<Vector3> ends[2];
    for (int k = 0; k < 20; ++k) {
        float lane = -60.0f + 40.0f * static_cast<float>(k % 4);
        float offset = -3.0f + 1.5f * static_cast<float>(k / 4);
        ends[0].push_back({-95, 0, lane + offset});
        ends[1].push_back({95, 0, -lane + offset});
        GameObject* o = GameObject::Create("Walker");
        o->transform().SetPosition(ends[0].back());
        auto* a = o->AddComponent<engine::NavMeshAgent>();
        a->SetRadius(0.3f);
        a->SetSpeed(1.5f);
        a->SetDestination(ends[1].back());
        agents.push_back(a);
    }
    auto& nav = engine::NavigationSystem::Current();
    std::vector<int> leg(agents.size(), 1);
    int arrivals = 0;
    for (auto _ : state) {
        nav.FixedStep(0.02f);
        // Re-planning on arrival is part of the cost of walking about.
        for (size_t k = 0; k < agents.size(); ++k)
            if (!agents[k]->hasPath()) {
                leg[k] = 1 - leg[k];
                ++arrivals;
                agents[k]->SetDestination(ends[leg[k]][k]);
            }
    }
    state.counters["agents"] = static_cast<double>(agents.size());
    // Walks finished during the run: shows the walkers are not stuck.
    state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_NavigationStep20Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace
