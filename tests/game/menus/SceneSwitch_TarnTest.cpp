/*
 * Runs a splash card that waits a set time and then loads a scene by its build index. Each test
 * writes a small game of three scenes, loads the splash and steps marked frames of 0.02 s, looking
 * at the active scene shortly before and after the switch is due.
 */
#include "game/menus/SceneSwitch_Tarn.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
#include "support/CoreFixture.h"

namespace {

class SceneSwitch_TarnTest : public coretest::CoreFixture {
protected:
    // A splash whose switch waits one second and then loads build index `scene`.
    void WriteGame(int scene, const std::string& time = "1") {
        // The order of this list gives the indices: Splash 0, Menu 1, Garage 2. The time is pasted
        // into the JSON as text, so it has to be a valid JSON number.
        WriteBuildList({"Splash", "Menu", "Garage"});
        WriteScene("Splash", R"({"objects": [{"name": "Card", "components": [
          {"type": "SceneSwitch_Tarn", "fields": {"time": )" +
                                 time + R"(, "scene": )" + std::to_string(scene) + "}}]}]}");
        WriteScene("Menu", R"({"objects": [{"name": "MenuCanvas"}]})");
        WriteScene("Garage", R"({"objects": [{"name": "GarageCanvas"}]})");
    }
};

TEST_F(SceneSwitch_TarnTest, LoadsTheSceneAtItsBuildIndexOnceItsTimeIsUp) {
    struct Case {
        int scene;
        const char* opens;
    };
    for (Case c : {Case{1, "Menu"}, Case{2, "Garage"}}) {
        SCOPED_TRACE(c.scene);
        WriteGame(c.scene);
        Load("Splash");
        RunMarked(45);  // 0.9 s
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
        // 55 frames make 1.1 s, just past the one second wait.
        RunMarked(10);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.opens);
    }
}

// The card's shortest time may be a fraction of a second.
TEST_F(SceneSwitch_TarnTest, AShortTimeEndsTheCardAsSoonAsItIsUp) {
    WriteGame(1, "0.5");
    Load("Splash");
    RunMarked(24);  // 0.48 s
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
    // 27 frames make 0.54 s, past the half second.
    RunMarked(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(SceneSwitch_TarnTest, AnIndexOutsideTheBuildListKeepsTheSplashAndSaysSo) {
    WriteGame(7);
    Load("Splash");
    // 1.2 s is longer than the wait, so the splash is still there because of the index and not
    // because its time has yet to come.
    RunMarked(60);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
    EXPECT_TRUE(log_.Contains("no scene at build index 7"));
}

}  // namespace
