/*
 * Checks that the frame driver feeds queued input to the game once and that drawing does not
 * influence the simulation. The second part plays the same scene twice, with and without drawing,
 * and compares a small summary of the state each run leaves. For that comparison both runs must
 * start alike, so static game state is reset and each run gets its own engine and data folder.
 */
#include "engine/platform/FrameDriver.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/state/StaticVariables.h"
#include "support/CoreFixture.h"
#include "support/TempDir.h"

namespace {

// Counts in Update the frames that saw the E key go down.
class KeyWatcher : public engine::Component {
public:
    int downs = 0;

protected:
    void Update() override {
        // GetKeyDown is true only in the frame in which the key goes down, so the count shows how
        // many frames saw the press.
        if (engine::Input::GetKeyDown(engine::KeyCode::E)) ++downs;
    }
};

}  // namespace

KERBSIDE_COMPONENT(KeyWatcher, "KeyWatcherForTest") {}

namespace {

class RenderFrameDriverTest : public coretest::CoreFixture {};

TEST_F(RenderFrameDriverTest, QueuedInputReachesTheFramesUpdateExactlyOnce) {
    eng();
    auto* w = engine::GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    engine::FrameDriver driver(eng());
    eng().Subsystem<engine::InputSystem>().QueueKey(engine::KeyCode::E, true);
    driver.Frame(1.0f / 60.0f);
    driver.Frame(1.0f / 60.0f);
    // The second frame gets no new event; a count of 2 would mean that the key press was delivered
    // again.
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(eng().Subsystem<engine::InputSystem>().framesBegun(), 2u);
}

// What a run leaves behind that the game could see.
struct RunResult {
    engine::Vector3 vehicle;
    double time = 0;
    uint32_t nextRandom = 0;
    std::string scene;
};

// Plays 150 frames of 1/60 s, 2.5 s in all, and gathers the summary. Both callers go through the
// same steps except for Draw.
RunResult PlayGamePlay(bool draw) {
    game::StaticVariables::ResetAllForTest();
    testing_support::TempDir data;
    engine::EngineConfig config;
    config.assetRoot = KERBSIDE_ASSET_DIR;
    config.dataDir = data.path();
    // Loading must finish at the same frame in both runs, whatever the speed of the disk, or the
    // results could differ for reasons other than drawing.
    config.waitForBackgroundLoads = true;
    engine::Engine eng(config);
    std::string error;
    EXPECT_TRUE(eng.scenes().LoadNow("GamePlay", &error)) << error;
    engine::FrameDriver driver(eng);
    engine::NullRenderer renderer;
    engine::RenderList list;
    for (int f = 0; f < 150; ++f) {
        driver.Frame(1.0f / 60.0f);
        if (draw) driver.Draw(renderer, list, 1280, 720);
    }
    if (draw) {
        EXPECT_EQ(renderer.frames(), 150);
        EXPECT_GT(renderer.lastStats().drawn, 20) << "the city block and the bus are drawn";
        EXPECT_GT(renderer.lastUiTriangles(), 0u) << "the HUD is drawn";
    }
    RunResult r;
    auto* refs = game::ReferenceManager::Instance();
    auto* gm = refs ? refs->GameManager.Get() : nullptr;
    // If a manager or the vehicle is missing, the position stays at its default value.
    if (gm && gm->CurrentVehicle) r.vehicle = gm->CurrentVehicle->transform().position();
    r.time = eng.time().time;
    r.nextRandom = eng.random().NextU32();
    r.scene = engine::SceneManager::ActiveSceneName();
    eng.Shutdown();
    return r;
}

TEST(RenderSimulationTest, DrawingEveryFrameChangesNothingTheGameCanSee) {
    RunResult quiet = PlayGamePlay(false);
    RunResult drawn = PlayGamePlay(true);
    // Confirms that the scene was really entered, so that two runs which both failed to load do
    // not pass as equal.
    EXPECT_EQ(quiet.scene, "GamePlay");
    // Position and time are compared exactly, as the same steps from the same start must give the
    // same bits.
    EXPECT_EQ(drawn.vehicle, quiet.vehicle);
    EXPECT_EQ(drawn.time, quiet.time);
    EXPECT_EQ(drawn.nextRandom, quiet.nextRandom);
    game::StaticVariables::ResetAllForTest();
}

}  // namespace
