/*
 * Loads small JSON scenes by name, by index, at once and in the background, and checks what wakes,
 * what dies and what is logged. The fixture writes a three-entry build list and one scene for each
 * entry, every scene holding one recorder whose label tells its calls apart in the shared call
 * log. A valid LoadScene request takes effect inside eng().Frame, so the tests ask, run a frame
 * and only then look at the active scene and the logs. Background loads also need real time,
 * because a worker thread reads the file.
 */
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/object/World.h"
#include "engine/scene/Instantiate.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::SceneManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The names go into the JSON unescaped, so a quote or backslash in either one would break the
// file. "MenuRoot" and "menu" give one top-level object with one TestRecorder labelled "menu".
std::string OneObjectScene(const std::string& object, const std::string& label) {
    return R"({"objects": [{"name": ")" + object +
           R"(", "components": [{"type": "TestRecorder", "fields": {"label": ")" + label +
           R"("}}]}]})";
}

class SceneManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The order sets the build index: Splash 0, Menu 1, GamePlay 2. The tests use these
        // numbers, and index 3 must stay free for the lookup that expects an empty name.
        WriteBuildList({"Splash", "Menu", "GamePlay"});
        WriteScene("Splash", OneObjectScene("SplashRoot", "splash"));
        WriteScene("Menu", OneObjectScene("MenuRoot", "menu"));
        WriteScene("GamePlay", OneObjectScene("GameRoot", "game"));
    }

    // Runs frames until `done` or a generous wall-clock bound; the worker
    // thread reads the file meanwhile.
    bool FramesUntil(const std::function<bool()>& done) {
        // The steady clock is not moved by changes to the system time, so the bound holds on any
        // machine.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the deadline and before a frame, so one that already
        // holds returns true without running anything.
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            eng().Frame(0.02f);
            // Gives the worker thread time to read; without the pause the loop would spin through
            // far more frames than the load needs.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(SceneManagerTest, BuildListNamesScenesByIndex) {
    EXPECT_THAT(eng().scenes().BuildList(), ElementsAre("Splash", "Menu", "GamePlay"));
    EXPECT_EQ(eng().scenes().NameForIndex(2), "GamePlay");
    // One past the end gives an empty name and an unknown name gives -1; a failed lookup has a
    // value of its own in both directions.
    EXPECT_EQ(eng().scenes().NameForIndex(3), "");
    EXPECT_EQ(eng().scenes().IndexOfName("Menu"), 1);
    EXPECT_EQ(eng().scenes().IndexOfName("Nope"), -1);
}

TEST_F(SceneManagerTest, LoadByNameOrIndexHappensAtTheEndOfTheFrame) {
    Load("Splash");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
    RunMarked(1);
    // Emptied after the first frame, so the list compared below holds only the calls of the frame
    // that switches scenes.
    CallLog().clear();

    // The hook is shared by all recorders. The label check keeps the request to the splash
    // recorder, and asking from inside Update shows that the rest of that frame still runs on the
    // old scene.
    TestRecorder::Hook() = [](TestRecorder& r, std::string_view call) {
        if (r.label == "splash" && call == "Update") SceneManager::LoadScene(1);
    };
    eng().Frame(0.02f);
    // The old scene finishes its frame, goes, and then the new one wakes.
    EXPECT_THAT(
        CallsOf({"Update", "LateUpdate", "OnGUI", "OnDisable", "OnDestroy", "Awake", "OnEnable"}),
        ElementsAre("splash.Update", "splash.LateUpdate", "splash.OnGUI", "splash.OnDisable",
                    "splash.OnDestroy", "menu.Awake", "menu.OnEnable"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(GameObject::Find("SplashRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);

    TestRecorder::Hook() = nullptr;
    SceneManager::LoadScene("GamePlay");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");  // not yet
    eng().Frame(0.02f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
    // Splash, Menu and GamePlay: the first load through the fixture's helper counts too.
    EXPECT_EQ(eng().scenes().LoadCount(), 3);
}

TEST_F(SceneManagerTest, PersistentObjectsSurviveSceneLoads) {
    Load("Splash");
    GameObject* keeper = MakeRecorded("Keeper", {"keeper"});
    GameObject* child = MakeRecorded("KeeperChild", {"keeperChild"}, keeper);
    engine::DontDestroyOnLoad(child);  // its top-level object is kept, with a warning
    EXPECT_TRUE(log_.Contains("not a top-level object"));
    EXPECT_EQ(keeper->space(), engine::ObjectSpace::Persistent);
    // Taken before the two loads, so finding it still set afterwards shows that the same object
    // lived through both.
    engine::Ref<GameObject> ref(keeper);
    CallLog().clear();
    Load("Menu");
    Load("GamePlay");
    EXPECT_TRUE(ref);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), child);
    // No keeper entry may appear here: the kept objects are not even disabled on the way from one
    // scene to the next.
    EXPECT_THAT(
        CallsOf({"OnDisable", "OnDestroy"}),
        ElementsAre("splash.OnDisable", "splash.OnDestroy", "menu.OnDisable", "menu.OnDestroy"));
}

TEST_F(SceneManagerTest, MalformedSceneKeepsTheCurrentOneAndLogsOneError) {
    // Valid JSON with a wrong type: the label is a number where a string is wanted, so the failure
    // comes from filling the field and not from parsing.
    WriteScene("Broken", R"({"objects": [{"name": "X", "components": [
        {"type": "TestRecorder", "fields": {"label": 5}}]}]})");
    Load("Menu");
    RunMarked(1);
    CallLog().clear();
    // An equal count afterwards shows both that Menu lost nothing and that no half-built object of
    // the broken scene stays behind.
    const size_t before = engine::Object::LiveCount();
    SceneManager::LoadScene("Broken");
    eng().Frame(0.02f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_THAT(CallsOf({"OnDisable", "OnDestroy", "Awake"}), IsEmpty());
    EXPECT_EQ(engine::Object::LiveCount(), before);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log_.Contains("Broken.json: object 'X': component 'TestRecorder', field 'label'"));
    eng().Frame(0.02f);
    // Two updates, one from the frame in which the load failed and one from this frame, since the
    // log was last cleared before both.
    EXPECT_THAT(CallsOf({"Update"}), ElementsAre("menu.Update", "menu.Update"));
}

TEST_F(SceneManagerTest, BadNamesAndIndexesAreRefused) {
    Load("Menu");
    // Four names and two indexes, asked for within one frame, give six errors: a later refusal
    // does not swallow an earlier one.
    for (const char* name : {"", "../Menu", "scenes/Menu", "Nope"}) SceneManager::LoadScene(name);
    SceneManager::LoadScene(7);
    SceneManager::LoadScene(-1);
    eng().Frame(0.02f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 6);
    EXPECT_TRUE(log_.Contains("no scene at build index 7"));
    EXPECT_EQ(eng().scenes().LoadCount(), 1);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    Load("Splash");
    auto op = SceneManager::LoadSceneAsync("GamePlay");
    // Must be set before the next frame, or the scene could go live as soon as its file is read.
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->sceneName(), "GamePlay");
    float last = 0;
    bool monotonic = true;
    // The condition also samples the progress on each turn; once a value falls below the last one,
    // monotonic stays false.
    ASSERT_TRUE(FramesUntil([&] {
        monotonic = monotonic && op->progress() >= last;
        last = op->progress();
        return op->progress() >= 0.9f;
    }));
    EXPECT_TRUE(monotonic);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    RunMarked(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
    EXPECT_EQ(IndexOf("game.Awake"), -1);

    op->allowSceneActivation = true;
    // One frame is enough here, because the reading was finished while the load was held.
    eng().Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(op->error(), "");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_NE(IndexOf("game.Awake"), -1);
    EXPECT_EQ(GameObject::Find("SplashRoot"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadByIndexActivatesAtOnceWhenAllowed) {
    Load("Splash");
    // allowSceneActivation is left alone, so this also checks that a load activates by default.
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(FramesUntil([&] { return op->isDone(); }));
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(SceneManagerTest, FailedAsyncLoadsReportTheirErrorAndKeepTheScene) {
    WriteScene("NotJson", "{ nope");
    Load("Splash");
    auto missing = SceneManager::LoadSceneAsync("Missing");
    auto invalid = SceneManager::LoadSceneAsync("NotJson");
    auto badIndex = SceneManager::LoadSceneAsync(9);
    // A bad index is known at once, so this operation is done before any frame has run; the other
    // two finish only while frames go by.
    EXPECT_TRUE(badIndex->isDone());
    ASSERT_TRUE(FramesUntil([&] { return missing->isDone() && invalid->isDone(); }));
    EXPECT_THAT(missing->error(), HasSubstr("Missing.json"));
    EXPECT_THAT(invalid->error(), HasSubstr("not valid JSON"));
    EXPECT_THAT(badIndex->error(), HasSubstr("build index 9"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Splash");
    EXPECT_NE(GameObject::Find("SplashRoot"), nullptr);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 3);
}

// A number beyond what JSON readers hold is a bad file like any other, in
// both ways a scene loads: it names its place and the game carries on.
TEST_F(SceneManagerTest, ANumberOutOfRangeFailsTheLoadWithItsPlace) {
    WriteScene("Huge", R"({"objects": [{"name": "Bus", "components": [
        {"type": "TestFieldBag", "fields": {"speed": 1e400}}]}]})");
    Load("Menu");
    std::string error;
    // LoadNow reports through its return value and the string, the background load through its
    // operation; both messages then pass the same checks.
    EXPECT_FALSE(eng().scenes().LoadNow("Huge", &error));
    auto op = SceneManager::LoadSceneAsync("Huge");
    ASSERT_TRUE(FramesUntil([&] { return op->isDone(); }));
    for (const std::string& e : {error, op->error()}) {
        EXPECT_THAT(e, HasSubstr("Huge.json"));
        EXPECT_THAT(e, HasSubstr("line 2"));
        EXPECT_THAT(e, HasSubstr("object 'Bus', component 'TestFieldBag', field 'speed'"));
        EXPECT_THAT(e, HasSubstr("1e400"));
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace coretest
