// The cost of the people at a stop: walking passengers and pedestrians on a
// navigation mesh, one physics step (50 Hz) per frame, with the game's own
// components and figure templates.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/passengers/AIMovement.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/NavMeshBuilder.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;

// An engine over the game's data with a save folder of its own, removed afterwards.
class PassengerBenchEngine {
public:
    PassengerBenchEngine() {
        std::string pattern = (fs::temp_directory_path() / "passenger-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = dir_;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    ~PassengerBenchEngine() {
        engine_.reset();
        fs::remove_all(dir_);
    }
    PassengerBenchEngine(const PassengerBenchEngine&) = delete;
    PassengerBenchEngine& operator=(const PassengerBenchEngine&) = delete;
    engine::Engine& eng() { return *engine_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

// 100 x 100 m of pavement with a few kiosks, solid ground under it.
void MakePlaza() {
    GameObject* root = GameObject::Create("Plaza");
    root->SetActive(false);
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.25f;
    surface->cellSize = 0.2f;
    auto add = [root](Vector3 at, Vector3 size, engine::NavMeshGeometry::Area area) {
        GameObject* o = GameObject::Create("Part", root);
        auto* g = o->AddComponent<engine::NavMeshGeometry>();
        g->center = at;
        g->size = size;
        g->area = area;
    };
    add({0, -0.05f, 0}, {100, 0.1f, 100}, engine::NavMeshGeometry::Area::Walkable);
    for (int k = 0; k < 6; ++k)
        add({-25.0f + 10.0f * static_cast<float>(k), 1, 8}, {2, 2, 2},
            engine::NavMeshGeometry::Area::Obstacle);
    root->SetActive(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({120, 1, 120});
}

const char* const kFigures[] = {"OfficeWorker", "Shopper",  "Pensioner",   "Student",
                                "Teacher",      "Builder",  "Schoolboy",   "Schoolgirl",
                                "Traveller",    "Commuter", "Grandmother", "LittleBoy"};

// Twelve passengers walking between two ends of the plaza with their agents
// (AINavMove watches their arrival every frame) and twenty pedestrians walking
// loops with their character controllers; every figure is animated.
void BM_PassengersAndPedestriansStep(benchmark::State& state) {
    PassengerBenchEngine be;
    MakePlaza();
    engine::TemplateLibrary& templates = be.eng().templates();

    struct Walk {
        game::AINavMove* p;
        GameObject* ends[2];
        int leg = 1;
    };
    std::vector<Walk> walks;
    for (int k = 0; k < 12; ++k) {
        GameObject* fig =
            engine::Instantiate(templates.Get(std::string("passengers/figures/") + kFigures[k]));
        const float lane = -22.0f + 4.0f * static_cast<float>(k);
        fig->transform().SetPosition({-10, 0, lane});
        Walk w{fig->GetComponent<game::AINavMove>(), {}};
        for (int e = 0; e < 2; ++e) {
            w.ends[e] = GameObject::Create("End");
            w.ends[e]->transform().SetPosition({e == 0 ? -10.0f : 10.0f, 0, lane});
        }
        fig->SetActive(true);
        w.p->isGettingOut = true;  // arrivals stand idle instead of climbing in
        w.p->target = w.ends[1];
        w.p->TriggerWalk();
        walks.push_back(w);
    }
    for (int k = 0; k < 20; ++k) {
        const char* body = kFigures[k % 12];
        GameObject* ped = GameObject::Create("Pedestrian");
        ped->SetActive(false);
        const Vector3 c{-30.0f + 15.0f * static_cast<float>(k % 5), 0,
                        -30.0f + 15.0f * static_cast<float>(k / 5)};
        ped->transform().SetPosition(c);
        auto* cc = ped->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.3f);
        GameObject* model =
            engine::Instantiate(templates.Get(std::string("passengers/bodies/") + body), ped);
        model->name = "Model";
        model->AddComponent<engine::Animator>()->SetControllerByName("Pedestrian");
        auto* m = ped->AddComponent<game::AIMovement>();
        m->speed = 1.2f;
        m->PauseDuration = 2;
        m->IdleAnimations = {"Idle", "LookAround", "Wave"};
        for (Vector3 corner :
             {Vector3{5, 0, 0}, Vector3{5, 0, 5}, Vector3{0, 0, 5}, Vector3{0, 0, 0}}) {
            GameObject* point = GameObject::Create("Point");
            point->transform().SetPosition(c + corner);
            m->waypoints.push_back(point);
        }
        ped->SetActive(true);
    }

    int arrivals = 0;
    for (auto _ : state) {
        be.eng().Frame(0.02f);
        for (Walk& w : walks)
            if (w.p->once) {
                w.leg = 1 - w.leg;
                ++arrivals;
                w.p->once = false;
                w.p->target = w.ends[w.leg];
                w.p->mNavMeshAgent->SetSpeed(w.p->Speed);
                w.p->mNavMeshAgent->SetAcceleration(w.p->Acceleration);
                w.p->TriggerWalk();
            }
    }
    state.counters["passengers"] = 12;
    state.counters["pedestrians"] = 20;
    // Walks finished during the run: shows the passengers are not stuck.
    state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_PassengersAndPedestriansStep)->Unit(benchmark::kMicrosecond);

// Building a stop's walkway at run time: the pick-up area of the stop rig
// over a city block's pavements (what the stop does 5 s into a level).
void BM_StopWalkwayBuild(benchmark::State& state) {
    PassengerBenchEngine be;
    GameObject* city = GameObject::Create("Environment");
    GameObject* career = GameObject::Create("CareerCity", city);
    for (int b = 0; b < 10; ++b) {
        GameObject* block = GameObject::Create("Block", career);
        auto* g = block->AddComponent<engine::NavMeshGeometry>();
        g->center = {6, -0.05f, -200.0f + 40.0f * static_cast<float>(b)};
        g->size = {12, 0.1f, 36};
    }
    GameObject* stop = engine::Instantiate(be.eng().templates().Get("passengers/StopControl"));
    GameObject* baker = stop->transform().Find("PickUpStop/NavMeshBaker");
    baker->SetActive(true);
    auto* builder = baker->GetComponent<game::NavMeshBuilder>();
    for (auto _ : state) {
        bool ok = builder->BuildNavMesh();
        if (!ok) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polygons"] = builder->Surface->lastBuild().polygons;
}
BENCHMARK(BM_StopWalkwayBuild)->Unit(benchmark::kMillisecond);

}  // namespace
