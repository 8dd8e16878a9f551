// Checks over the game's own data files: every scene and template loads, and
// the conventions the code relies on hold.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/object/GameObject.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

class GameDataTest : public testing_support::GameFixture {};

TEST_F(GameDataTest, EveryTemplateLoads) {
    fs::path root = fs::path(KERBSIDE_ASSET_DIR) / "templates";
    int count = 0;
    for (auto& f : fs::recursive_directory_iterator(root)) {
        if (f.path().extension() != ".json") continue;
        std::string name = fs::relative(f.path(), root).replace_extension().generic_string();
        try {
            eng().templates().Get(name);
            ++count;
        } catch (const engine::SceneLoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(count, 5);
}

TEST_F(GameDataTest, EveryBuildSceneLoadsByNameAndIndex) {
    const auto& build = eng().scenes().BuildList();
    ASSERT_EQ(build, (std::vector<std::string>{"Splash", "Menu", "GamePlay"}));
    for (const auto& name : build) {
        std::string error;
        EXPECT_TRUE(eng().scenes().LoadNow(name, &error)) << error;
        EXPECT_EQ(engine::SceneManager::ActiveSceneBuildIndex(), eng().scenes().IndexOfName(name));
    }
}

TEST_F(GameDataTest, LevelTemplatesAreSavedInactive) {
    // The orchestrator activates a level only once the vehicle exists.
    fs::path root = fs::path(KERBSIDE_ASSET_DIR) / "templates" / "levels";
    for (auto& f : fs::directory_iterator(root)) {
        if (f.path().extension() != ".json") continue;
        std::string name = "levels/" + f.path().stem().string();
        EXPECT_FALSE(eng().templates().Get(name).activeSelf()) << name;
    }
}

}  // namespace
