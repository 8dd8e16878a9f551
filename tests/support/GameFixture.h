#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "support/TempDir.h"

namespace testing_support {

// A running engine on the game's real data files with a fresh, empty save
// folder, and the run state back at program-start values.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene now and fails the test if it does not load.
    void Load(const std::string& scene);
    // Sets the player's choice and builds the gameplay scene.
    void LoadGamePlay(int mode, int level = 0, int vehicle = 0);
    void Frames(int n) { engine_->RunFrames(n, 1.0f / 60.0f); }
    void Seconds(float s) { engine_->RunFor(s, 1.0f / 60.0f); }

    engine::Engine& eng() { return *engine_; }

    // The data the engine reads; a fixture may point it at a copy before SetUp.
    std::filesystem::path assetRoot_ = KERBSIDE_ASSET_DIR;
    TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
