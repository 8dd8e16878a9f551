// How long the loader takes to build scenes of a given size: load time must
// grow in step with the number of objects, whatever shape the tree has.
//
//   ./build/bench/kerbside_bench --benchmark_filter=SceneLoad
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// An engine over an asset folder of its own, removed afterwards.
class BenchEngine {
public:
    explicit BenchEngine(const std::vector<std::pair<std::string, std::string>>& templates = {}) {
        std::string pattern = (fs::temp_directory_path() / "load-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        for (const auto& [name, text] : templates) {
            fs::path file = dir_ / "templates" / (name + ".json");
            fs::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{dir_, dir_ / "data"});
    }
    ~BenchEngine() {
        engine_.reset();
        fs::remove_all(dir_);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    // Builds the scene dormant and deletes it again (what a failed load costs).
    void BuildAndDrop(const json& scene) {
        engine::SceneLoader loader(engine_->world(), engine_->templates());
        engine_->world().DeleteDormant(loader.BuildScene(scene, "bench.json"));
    }
    // A whole scene load from its file: reading, building, unloading the
    // scene before, bringing the new one alive.
    void WriteScene(const std::string& name, const json& scene) {
        fs::create_directories(dir_ / "scenes");
        std::ofstream(dir_ / "scenes" / (name + ".json")) << scene.dump();
    }
    void Load(const std::string& name) {
        std::string error;
        if (!engine_->scenes().LoadNow(name, &error)) throw std::runtime_error(error);
    }

private:
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

json Leaf(const std::string& name) {
    return {{"name", name},
            {"position", {1, 2, 3}},
            {"components", {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {10, 20}}}}}}}};
}

// `count` objects in rows of 16 under one root.
json WideScene(int count) {
    json root = {{"name", "Root"}, {"children", json::array()}};
    for (int row = 0; row * 16 < count; ++row) {
        json r = {{"name", "Row" + std::to_string(row)}, {"children", json::array()}};
        for (int k = 0; k < 16 && row * 16 + k < count; ++k)
            r["children"].push_back(Leaf("Item" + std::to_string(k)));
        root["children"].push_back(std::move(r));
    }
    return {{"objects", {root}}};
}

// Chains of `depth` objects side by side under one root, `count` objects in all.
json DeepScene(int count, int depth) {
    json root = {{"name", "Root"}, {"children", json::array()}};
    for (int chain = 0; chain * depth < count; ++chain) {
        json node = Leaf("End");
        for (int k = 1; k < depth; ++k) {
            json parent = Leaf("Level" + std::to_string(k));
            parent["children"] = json::array({std::move(node)});
            node = std::move(parent);
        }
        node["name"] = "Chain" + std::to_string(chain);
        root["children"].push_back(std::move(node));
    }
    return {{"objects", {root}}};
}

void BM_SceneLoadWide(benchmark::State& state) {
    BenchEngine b;
    b.WriteScene("Wide", WideScene(static_cast<int>(state.range(0))));
    for (auto _ : state) b.Load("Wide");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoadWide)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond);

// Chains just inside the nesting limit.
void BM_SceneLoadDeep(benchmark::State& state) {
    BenchEngine b;
    b.WriteScene("Deep", DeepScene(static_cast<int>(state.range(0)), 60));
    for (auto _ : state) b.Load("Deep");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoadDeep)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond);

// A scene that fails at its very end: everything built is deleted again.
void BM_SceneLoadFailing(benchmark::State& state) {
    BenchEngine b;
    json scene = WideScene(static_cast<int>(state.range(0)));
    scene["objects"].push_back({{"name", "Broken"}, {"components", {{{"type", "NoSuchType"}}}}});
    for (auto _ : state) {
        try {
            b.BuildAndDrop(scene);
        } catch (const engine::SceneLoadError&) {
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoadFailing)
    ->RangeMultiplier(4)
    ->Range(256, 16384)
    ->Unit(benchmark::kMillisecond);

}  // namespace
