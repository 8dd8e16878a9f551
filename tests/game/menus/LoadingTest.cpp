#include "game/menus/Loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "support/CoreFixture.h"

namespace {

class LoadingTest : public coretest::CoreFixture {
protected:
    // A menu with a loading screen (off) for `next`, whose bar eases at `speed`.
    void WriteGame(const std::string& next, float speed) {
        WriteBuildList({"Menu", "Next"});
        WriteScene("Menu", R"({"objects": [{"name": "Canvas", "children": [
          {"name": "LoadingScreen", "active": false,
          "components": [{"type": "Loading", "fields": {"SceneName": ")" +
                               next + R"(", "speedFactor": )" + std::to_string(speed) +
                               R"(, "percetageTxt": {"object": "Canvas/LoadingScreen/Percent"}}}],
          "children": [{"name": "Percent", "components": [{"type": "Text"}]}]}]}]})");
        WriteScene("Next", R"({"objects": [{"name": "NextRoot"}]})");
        eng().scenes().SetWaitForBackgroundLoads(true);
        Load("Menu");
        RunMarked(1);
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        screen_ = canvas->transform().Find("LoadingScreen");
        ASSERT_NE(screen_, nullptr);
    }
    std::string Percent() const {
        return screen_->transform().Find("Percent")->GetComponent<engine::Text>()->text;
    }

    engine::GameObject* screen_ = nullptr;
};

// However slowly the bar eases, a scene that has been read comes in within a
// few frames, and the last frame drawn before it shows the full bar.
TEST_F(LoadingTest, AReadSceneComesInAtOnceAfterOneFrameOfTheFullBar) {
    for (float speed : {2.0f, 0.01f}) {
        SCOPED_TRACE(speed);
        WriteGame("Next", speed);
        screen_->SetActive(true);
        std::vector<std::string> shown;  // the text each frame ended with, in the menu
        int frames = 0;
        while (engine::SceneManager::ActiveSceneName() == "Menu" && frames < 50) {
            RunMarked(1);
            ++frames;
            if (engine::SceneManager::ActiveSceneName() == "Menu") shown.push_back(Percent());
        }
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Next");
        EXPECT_LE(frames, 6);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "100 %");
        EXPECT_NE(engine::GameObject::Find("NextRoot"), nullptr);
    }
}

// While the scene is read the bar follows the load's progress, which only
// climbs.
TEST_F(LoadingTest, TheBarNeverRunsAheadOfTheLoad) {
    WriteGame("Next", 2.0f);
    screen_->SetActive(true);
    auto* loading = screen_->GetComponent<game::Loading>();
    float last = 0;
    for (int k = 0; k < 50 && engine::SceneManager::ActiveSceneName() == "Menu"; ++k) {
        RunMarked(1);
        if (engine::SceneManager::ActiveSceneName() != "Menu") break;
        const auto& op = loading->operation();
        if (op && loading->AllowLerp) {
            EXPECT_LE(loading->fill, op->progress() + 1e-6f);
        }
        EXPECT_GE(loading->fill, last);
        last = loading->fill;
    }
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Next");
}

// A scene that cannot be loaded keeps the menu, and the bar never claims 100 %.
TEST_F(LoadingTest, AMissingSceneKeepsTheMenuAndSaysSo) {
    WriteGame("Nowhere", 2.0f);
    screen_->SetActive(true);
    RunMarked(20);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
    EXPECT_NE(Percent(), "100 %");
    auto* loading = screen_->GetComponent<game::Loading>();
    ASSERT_NE(loading->operation(), nullptr);
    EXPECT_TRUE(loading->operation()->isDone());
    EXPECT_FALSE(loading->operation()->error().empty());
    EXPECT_TRUE(log_.Contains("Nowhere"));
}

}  // namespace
