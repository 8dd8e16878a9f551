/*
 * Builds a repeatable physics scene for benchmarks: an engine with its own temporary data folder,
 * one ground slab and a regular grid of box buildings. The object owns both the engine and the
 * folder, and removes them together.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace bench {

// An engine on the game's data with a flat slab under the lanes of
// City.json and four box buildings in every block, back from the
// pavements; its data folder goes with it.
class BenchCity {
public:
    BenchCity() {
        // The random suffix keeps runs at the same time out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("kerbside-city-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        engine::EngineConfig config;
        config.assetRoot = KERBSIDE_ASSET_DIR;
        config.dataDir = dir_;
        engine_ = std::make_unique<engine::Engine>(config);
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->tag = "Road";
        // The slab is 1 thick and centred at -0.5, so its top lies at height 0, where the
        // buildings stand.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({2400, 1, 2400});
        for (int bz = 0; bz < 8; ++bz)
            for (int bx = 0; bx < 8; ++bx)
                for (int k = 0; k < 4; ++k) {
                    // Block centres run from -875 to 875 in steps of 250. Bit 0 of k picks the x
                    // side and bit 1 the z side, so block 0, 0 with k = 1 gives -820, -930. That
                    // makes 256 buildings.
                    float cx = -875.0f + 250.0f * static_cast<float>(bx) + (k & 1 ? 55.0f : -55.0f);
                    float cz = -875.0f + 250.0f * static_cast<float>(bz) + (k & 2 ? 55.0f : -55.0f);
                    engine::GameObject* b = engine::GameObject::Create("Building");
                    b->transform().SetPosition({cx, 10, cz});
                    b->AddComponent<engine::BoxCollider>()->SetSize({80, 20, 80});
                }
    }
    ~BenchCity() {
        // The engine goes first because it uses the folder; left to member destruction, it would
        // end only after the folder was removed.
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchCity(const BenchCity&) = delete;
    BenchCity& operator=(const BenchCity&) = delete;

    engine::Engine& eng() { return *engine_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
