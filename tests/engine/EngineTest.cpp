/*
 * Checks the order of work inside one engine frame, the number of fixed steps a frame gives, and
 * what becomes of the current engine when a second one comes and goes. Recorders, a subsystem, a
 * hook and a coroutine write to one shared call log, which the tests compare with an expected list
 * or count. The log keeps growing until it is cleared, so it is cleared right before the frames of
 * interest. Engines made in an inner scope are there to be destroyed before the last checks run.
 */
#include "engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/World.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using ::testing::ElementsAre;

class EngineTest : public CoreFixture {};

// Records its calls into the shared log, and whether any object was left
// when it went away.
class TestSubsystem : public engine::EngineSubsystem {
public:
    explicit TestSubsystem(engine::Engine&) {}
    // Runs while its engine is torn down. The cast to long leaves -1 free to mean that no
    // destructor has run yet.
    ~TestSubsystem() override {
        liveAtDestruction = static_cast<long>(engine::Object::LiveCount());
    }
    void FixedStep(float step) override {
        // A step of the wrong length logs sub.? and so breaks the expected order.
        CallLog().push_back(step == engine::Time::fixedDeltaTime() ? "sub.FixedStep" : "sub.?");
    }
    void LateFrame() override { CallLog().push_back("sub.LateFrame"); }
    static inline long liveAtDestruction = -1;
};

// Started between two frames, it waits at the co_await and logs when the next frame resumes its
// routines.
engine::Routine ResumeOnce() {
    co_await engine::NextFrame();
    CallLog().push_back("routine.Resumed");
}

// One Update asks for a delayed call, a destruction and a scene load, and the log shows how long
// each request waits. The ping still comes in the same frame, the victim goes after the GUI phase
// and the load comes last. No next.Start is listed, because this frame's start pass is over by
// then.
TEST_F(EngineTest, FrameRunsItsPhasesInTheDocumentedOrder) {
    WriteScene("Next", R"({"objects": [{"name": "N", "components": [
        {"type": "TestRecorder", "fields": {"label": "next"}}]}]})");
    eng().Subsystem<TestSubsystem>();
    eng().AddFixedStepHook([](float) { CallLog().push_back("hook"); });
    GameObject* mainObj = MakeRecorded("Main", {"main"});
    GameObject* victim = MakeRecorded("Victim", {"victim"});
    eng().Frame(0.02f);  // everything has started

    auto* main = mainObj->GetComponent<TestRecorder>();
    main->StartRoutine(ResumeOnce());
    eng().executor().Post([&] { MakeRecorded("Posted", {"posted"}); });
    TestRecorder::Hook() = [&](TestRecorder& r, std::string_view call) {
        // Other recorders get Update too; without this check each of them would repeat the
        // requests.
        if (r.label != "main" || call != "Update") return;
        r.Invoke("Ping", 0);
        engine::Destroy(victim);
        engine::SceneManager::LoadScene("Next");
    };
    CallLog().clear();
    eng().Frame(0.02f);
    EXPECT_THAT(CallLog(), ElementsAre(
                               // 2. posted work, 3. start pass
                               "posted.Awake", "posted.OnEnable", "posted.Start",
                               // 4. fixed step: FixedUpdate, subsystems, hooks
                               "main.FixedUpdate", "victim.FixedUpdate", "posted.FixedUpdate",
                               "sub.FixedStep", "hook",
                               // 6. Update (the victim is already queued for destruction)
                               "main.Update", "posted.Update",
                               // 7. delayed calls, then routines
                               "main.Ping", "routine.Resumed",
                               // 8. LateUpdate, then subsystems
                               "main.LateUpdate", "posted.LateUpdate", "sub.LateFrame",
                               // 9. GUI
                               "main.OnGUI", "posted.OnGUI",
                               // 10. deferred destruction
                               "victim.OnDisable", "victim.OnDestroy",
                               // 11. the scene load: the old scene goes, the new one wakes
                               "main.OnDisable", "main.OnDestroy", "posted.OnDisable",
                               "posted.OnDestroy", "next.Awake", "next.OnEnable"));
}

// The length of stepsPerFrame also sets how many frames the test runs.
struct FixedCase {
    const char* name;
    float dt;
    float timeScale;
    std::vector<int> stepsPerFrame;
};

class EngineFixedSteps : public CoreFixture, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(EngineFixedSteps, StepsOwedByTheAccumulatedGameTime) {
    const FixedCase c = GetParam();
    MakeRecorded("O", {"o"});
    engine::Time::SetTimeScale(c.timeScale);
    std::vector<int> steps;
    for (size_t k = 0; k < c.stepsPerFrame.size(); ++k) {
        CallLog().clear();
        eng().Frame(c.dt);
        steps.push_back(static_cast<int>(CallsOf({"FixedUpdate"}).size()));
    }
    EXPECT_EQ(steps, c.stepsPerFrame);
}

// At 60 Hz the sixth frame brings the total to 0.1 s, exactly five steps, so rounding must not
// push the fifth step into the seventh frame. The one-second frames give 16, 17 and 17 steps, 50
// in all, which is one second of game time spread over three frames.
INSTANTIATE_TEST_SUITE_P(Engine, EngineFixedSteps,
                         ::testing::Values(FixedCase{"At50Hz", 0.02f, 1, {1, 1, 1, 1, 1}},
                                           FixedCase{"At100Hz", 0.01f, 1, {0, 1, 0, 1, 0, 1}},
                                           FixedCase{"At60Hz", 1.0f / 60, 1, {0, 1, 1, 1, 1, 1, 0}},
                                           FixedCase{"At20Hz", 0.05f, 1, {2, 3, 2, 3}},
                                           FixedCase{"LongFrameIsCapped", 1.0f, 1, {16, 17, 17}},
                                           FixedCase{"DoubleSpeed", 0.02f, 2, {2, 2, 2}},
                                           FixedCase{"HalfSpeed", 0.02f, 0.5f, {0, 1, 0, 1}},
                                           FixedCase{"Paused", 0.02f, 0, {0, 0, 0, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

// Two steps fit into 0.05 s and both must read 0.02, before Update reads the whole frame's 0.05.
TEST_F(EngineTest, FixedUpdateSeesTheFixedStepAsDeltaTime) {
    MakeRecorded("O", {"o"});
    std::vector<float> seen;
    bool inFixed = false;
    TestRecorder::Hook() = [&](TestRecorder&, std::string_view call) {
        if (call == "FixedUpdate") {
            seen.push_back(engine::Time::deltaTime());
            inFixed = engine::Time::inFixedStep();
        }
        if (call == "Update") seen.push_back(engine::Time::deltaTime());
    };
    eng().Frame(0.05f);
    EXPECT_THAT(seen, ElementsAre(0.02f, 0.02f, 0.05f));
    EXPECT_TRUE(inFixed);
    EXPECT_FALSE(engine::Time::inFixedStep());
}

TEST_F(EngineTest, RunHelpersCountRealTime) {
    eng().RunFrames(3, 0.1f);
    EXPECT_EQ(engine::Time::frameCount(), 3u);
    eng().RunFor(1.0f, 0.25f);
    EXPECT_EQ(engine::Time::frameCount(), 7u);
    int frames = 0;
    // The condition is asked before each frame: false, false, then true on the third call, so two
    // frames run and the count goes from 7 to 9.
    EXPECT_TRUE(eng().RunUntil([&] { return ++frames > 2; }, 10.0f));
    EXPECT_EQ(engine::Time::frameCount(), 9u);
    EXPECT_FALSE(eng().RunUntil([] { return false; }, 0.5f, 0.25f));
    EXPECT_EQ(engine::Time::frameCount(), 11u);
}

TEST_F(EngineTest, NewestEngineIsCurrentAndTheOldOneComesBack) {
    engine::Engine& first = eng();
    EXPECT_EQ(&engine::Engine::Current(), &first);
    {
        // The static Time calls follow the current engine, so the scale set in this scope must
        // leave the first engine's scale at 1.
        engine::Engine second({root(), root() / "data2"});
        EXPECT_EQ(&engine::Engine::Current(), &second);
        EXPECT_EQ(&engine::World::Current(), &second.world());
        engine::Time::SetTimeScale(0.5f);
        EXPECT_EQ(second.time().timeScale, 0.5f);
    }
    EXPECT_EQ(&engine::Engine::Current(), &first);
    EXPECT_EQ(&engine::World::Current(), &first.world());
    EXPECT_EQ(engine::Scheduler::Current(), &first.scheduler());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(EngineTest, SubsystemsGoAfterEveryObject) {
    TestSubsystem::liveAtDestruction = -1;
    // Objects from outside the inner engine may be alive already, so the count must come back to
    // this number rather than to zero.
    const size_t before = engine::Object::LiveCount();
    {
        engine::Engine own({root(), root() / "data"});
        own.Subsystem<TestSubsystem>();
        EXPECT_EQ(&own.Subsystem<TestSubsystem>(), own.FindSubsystem<TestSubsystem>());
        engine::GameObject::Create("A");
        // Survives scene loads, yet it must still be gone before the subsystem is.
        engine::DontDestroyOnLoad(engine::GameObject::Create("B"));
    }
    EXPECT_EQ(TestSubsystem::liveAtDestruction, static_cast<long>(before));
}

// A frame after the request still runs and is counted; stopping is left to whoever reads the flag.
TEST_F(EngineTest, QuitRequestIsOnlyRecorded) {
    EXPECT_FALSE(eng().QuitRequested());
    eng().RequestQuit();
    EXPECT_TRUE(eng().QuitRequested());
    eng().Frame(0.02f);
    EXPECT_EQ(engine::Time::frameCount(), 1u);
}

}  // namespace
}  // namespace coretest
