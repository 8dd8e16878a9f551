// The city built from its road graph: the geometry alone, and the City
// component coming alive in a scene (its objects made and its colliders in
// the physics world) the first time and from the per-process cache.
//
//   ./build-release/bench/kerbside_bench --benchmark_filter=City
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "packages/roads/City.h"
#include "packages/roads/CityBuilder.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

packages::RoadGraph GameGraph() {
    return packages::RoadGraph::Load(fs::path(KERBSIDE_ASSET_DIR) / "city/City.json");
}

void Counters(benchmark::State& state, const packages::CityGeometry& g) {
    size_t boxes = 0, propBoxes = 0;
    for (const auto& t : g.tiles) {
        boxes += t.buildingBoxes.size();
        propBoxes += t.propBoxes.size();
    }
    state.counters["triangles"] = static_cast<double>(g.TriangleCount());
    state.counters["buildings"] = static_cast<double>(g.buildings.size());
    state.counters["props"] = static_cast<double>(g.props.size());
    state.counters["crossings"] = static_cast<double>(g.crossings.size());
    state.counters["walkways"] = static_cast<double>(g.walkways.size());
    state.counters["buildingBoxes"] = static_cast<double>(boxes);
    state.counters["propBoxesInMeshes"] = static_cast<double>(propBoxes);
}

// From the graph (its places laid out) to every mesh, collider and walkway.
void BM_CityGeometryBuild(benchmark::State& state) {
    packages::RoadGraph graph = GameGraph();
    packages::CityGeometry g;
    for (auto _ : state) {
        auto places = packages::PlaceLayout::MakeAll(graph);
        g = packages::CityBuilder::Build(graph, places);
        benchmark::DoNotOptimize(g.tiles.data());
    }
    Counters(state, g);
}
BENCHMARK(BM_CityGeometryBuild)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The engine on the game's data, with a save folder of its own.
class Rig {
public:
    Rig()
        : data_(fs::temp_directory_path() / ("kerbside-city-bench-" + std::to_string(::getpid()))) {
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = data_;
        eng_ = std::make_unique<engine::Engine>(config);
    }
    ~Rig() {
        eng_.reset();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // A city made, one frame run (its colliders join the physics world), and
    // taken down again outside the timing. Returns the objects it made.
    // `state` null: not timed (filling the cache first).
    size_t LoadOnce(benchmark::State* state) {
        GameObject* city = GameObject::Create("City");
        packages::City* c = city->AddComponent<packages::City>();
        eng_->Frame(1.0f / 60.0f);
        if (state) state->PauseTiming();
        size_t objects = Count(*city, components_);
        geometry_ = c->geometry();
        eng_->world().DestroyNow(*city);
        eng_->Frame(1.0f / 60.0f);
        if (state) state->ResumeTiming();
        return objects;
    }
    size_t components() const { return components_; }
    const packages::CityGeometry* geometry() const { return geometry_; }

private:
    static size_t Count(const GameObject& o, size_t& components) {
        size_t n = 1;
        components = o.Components().size();
        for (const GameObject* child : o.transform().children()) {
            size_t c = 0;
            n += Count(*child, c);
            components += c;
        }
        return n;
    }
    fs::path data_;
    std::unique_ptr<engine::Engine> eng_;
    size_t components_ = 0;
    const packages::CityGeometry* geometry_ = nullptr;
};

void BM_CityLoadCold(benchmark::State& state) {
    Rig rig;
    size_t objects = 0;
    for (auto _ : state) {
        packages::City::ClearCache();
        objects = rig.LoadOnce(&state);
    }
    if (!rig.geometry()) state.SkipWithError("the city was not built");
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["components"] = static_cast<double>(rig.components());
}
BENCHMARK(BM_CityLoadCold)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CityLoadCached(benchmark::State& state) {
    Rig rig;
    size_t objects = rig.LoadOnce(nullptr);  // fills the cache
    for (auto _ : state) objects = rig.LoadOnce(&state);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["components"] = static_cast<double>(rig.components());
    if (!rig.geometry())
        state.SkipWithError("the city was not built");
    else
        Counters(state, *rig.geometry());
}
BENCHMARK(BM_CityLoadCached)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// One HideProp or ShowProp, alternately, of a lamp on the tile with the most
// lamps and hydrants: the tile's breakable props are drawn again each time.
void BM_CityHideProp(benchmark::State& state) {
    Rig rig;
    rig.LoadOnce(nullptr);  // fills the cache
    GameObject* city = GameObject::Create("City");
    packages::City* c = city->AddComponent<packages::City>();
    const packages::CityGeometry* g = c->geometry();
    if (!g) {
        state.SkipWithError("the city was not built");
        return;
    }
    const packages::CityTile* fullest = &g->tiles.front();
    for (const auto& t : g->tiles)
        if (t.breakables.size() > fullest->breakables.size()) fullest = &t;
    size_t lamp = fullest->breakables.front();
    for (size_t i : fullest->breakables)
        if (g->props[i].kind == "lamp") lamp = i;
    bool hidden = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hidden ? c->ShowProp(lamp) : c->HideProp(lamp));
        hidden = !hidden;
    }
    state.counters["propsOnTile"] = static_cast<double>(fullest->breakables.size());
}
BENCHMARK(BM_CityHideProp)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
