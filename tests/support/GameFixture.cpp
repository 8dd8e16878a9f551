/*
 * Starts a fresh engine for each test once the process-wide game and SDK state has been put back,
 * so that logged events and run state do not carry over. SetUp reads assetRoot_ when it fills the
 * config, so a derived fixture has to change it before calling this SetUp. Scene loads run at once
 * and put the loader's error text in the failure.
 */
#include "support/GameFixture.h"

#include "engine/scene/SceneManager.h"
#include "game/services/analytics/Data_Tarn.h"
#include "game/state/StaticVariables.h"
#include "sdk/analytics/EventAnalyticsSdk.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

namespace testing_support {

void GameFixture::SetUp() {
    game::StaticVariables::ResetAllForTest();
    sdk::EventAnalyticsSdk::ClearLogged();
    sdk::EventAnalyticsSdk::SetDependenciesAvailable(true);
    sdk::ProgressionAnalyticsSdk::ClearLogged();
    game::Data_Tarn::SetSink({});
    engine::EngineConfig config;
    config.assetRoot = assetRoot_;
    config.dataDir = data_.path();
    config.waitForBackgroundLoads = true;
    engine_ = std::make_unique<engine::Engine>(config);
}

void GameFixture::TearDown() {
    // Sinks may capture the test's locals; drop them before shutdown can call them.
    game::Data_Tarn::SetSink({});
    engine_.reset();
}

void GameFixture::Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine_->scenes().LoadNow(scene, &error)) << error;
}

void GameFixture::LoadGamePlay(int mode, int level, int vehicle) {
    // The choice lives in statics and is stored before Load, so that it is already in place while
    // the scene is built.
    game::StaticVariables::ModeID = mode;
    game::StaticVariables::LevelID = level;
    game::StaticVariables::VehicleID = vehicle;
    Load("GamePlay");
}

}  // namespace testing_support
