// How long the loader takes to build scenes of a given size: load time must
// grow in step with the number of objects, whatever shape the tree has.
//
//   ./build/bench/kerbside_bench --benchmark_filter=SceneLoad
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchEngine.h"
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

// Loads scenes written into a benchmark's own asset folder.
class Loader : public bench::BenchEngine {
public:
    // Builds the scene dormant and deletes it again (what a failed load costs).
    void BuildAndDrop(const json& scene) {
        engine::SceneLoader loader(eng().world(), eng().templates());
        eng().world().DeleteDormant(loader.BuildScene(scene, "bench.json"));
    }
    void WriteScene(const std::string& name, const json& scene) {
        Write(fs::path("scenes") / (name + ".json"), scene.dump());
    }
    // A whole scene load from its file: reading, building, unloading the
    // scene before, bringing the new one alive.
    void Load(const std::string& name) {
        std::string error;
        if (!eng().scenes().LoadNow(name, &error)) throw std::runtime_error(error);
    }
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
    Loader b;
    b.WriteScene("Wide", WideScene(static_cast<int>(state.range(0))));
    for (auto _ : state) b.Load("Wide");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoadWide)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond);

// Chains just inside the nesting limit.
void BM_SceneLoadDeep(benchmark::State& state) {
    Loader b;
    b.WriteScene("Deep", DeepScene(static_cast<int>(state.range(0)), 60));
    for (auto _ : state) b.Load("Deep");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneLoadDeep)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond);

// A scene that fails at its very end: everything built is deleted again.
void BM_SceneLoadFailing(benchmark::State& state) {
    Loader b;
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

// Copies of a two-level button template, each changing its root, a child and a grandchild.
void BM_SceneLoadTemplateOverrides(benchmark::State& state) {
    const char* button = R"({"name": "Button", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 80]}}, {"type": "Image"}, {"type": "Button"}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}],
                    "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}]})";
    Loader b;
    b.Write("templates/ui/Button.json", button);
    json root = json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}]})");
    root["children"] = json::array();
    for (int k = 0; k < state.range(0); ++k)
        root["children"].push_back(json::parse(R"({"name": "Button)" + std::to_string(k) +
                                               R"(", "template": "ui/Button", "override": {
              "components": {"RectTransform": {"anchoredPosition": [)" +
                                               std::to_string(k) + R"(, 0]}},
              "children": {"Label": {"components": {"Text": {"text": "GO"}},
                                     "children": {"Icon": {"active": false}}}}}})"));
    json scene = json::object();
    scene["objects"] = json::array({root});
    b.WriteScene("Buttons", scene);
    for (auto _ : state) b.Load("Buttons");
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_SceneLoadTemplateOverrides)
    ->RangeMultiplier(4)
    ->Range(64, 4096)
    ->Unit(benchmark::kMillisecond);

// The game's own gameplay scene (HUD from the interface templates, the city).
void BM_SceneLoadGamePlay(benchmark::State& state) {
    engine::EngineConfig config;
    config.assetRoot = KERBSIDE_ASSET_DIR;
    std::string pattern = (fs::temp_directory_path() / "load-bench-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    config.dataDir = pattern;
    {
        engine::Engine eng(config);
        for (auto _ : state) {
            std::string error;
            if (!eng.scenes().LoadNow("GamePlay", &error)) state.SkipWithError(error.c_str());
        }
    }
    fs::remove_all(pattern);
}
BENCHMARK(BM_SceneLoadGamePlay)->Unit(benchmark::kMillisecond);

}  // namespace
