/*
 * Checks when routines run, wait, nest, stop and fail. Small coroutines write labelled marks to
 * the shared call log, and the tests step frames with RunMarked and then ask in which frame, or in
 * which order, a mark appeared. A routine runs at once up to its first wait when started, and is
 * resumed by later frames. Frame numbers go on counting across several RunMarked calls within a
 * test, so expected frames are totals since its first one.
 */
#include "engine/routine/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::Routine;
using ::testing::ElementsAre;

enum class WaitKind { Game, Real, Next, Until };

void Note(const std::string& label, const char* what) {
    CallLog().push_back(label + "." + what);
}

// The label is taken by value, because a coroutine keeps a reference parameter only as a
// reference, and a temporary string would be gone by the first resume. The flag is a plain
// pointer, so the caller's bool must outlive the wait.
Routine WaitOnce(std::string label, WaitKind kind, float seconds, const bool* flag) {
    Note(label, "Begin");
    switch (kind) {
        case WaitKind::Game:
            co_await engine::Wait(seconds);
            break;
        case WaitKind::Real:
            co_await engine::WaitRealtime(seconds);
            break;
        case WaitKind::Next:
            co_await engine::NextFrame();
            break;
        case WaitKind::Until:
            // Captures the pointer and not the value, so each check sees what the test has set
            // since.
            co_await engine::WaitUntil([flag] { return *flag; });
            break;
    }
    Note(label, "Done");
}

// With zero seconds this reaches its end without suspending, which lets Outer be tested with an
// inner routine that never waits.
Routine Inner(std::string label, float seconds) {
    Note(label, "InnerBegin");
    if (seconds > 0) co_await engine::Wait(seconds);
    Note(label, "InnerEnd");
}

Routine Outer(std::string label, float innerSeconds) {
    Note(label, "OuterBegin");
    co_await Inner(label, innerSeconds);
    Note(label, "OuterAfterInner");
    co_await engine::NextFrame();
    Note(label, "OuterEnd");
}

// Adds a third level, and appends "1" to the label so that its own marks can be told from those of
// Outer and Inner.
Routine Deep(std::string label) {
    co_await Outer(label + "1", 0.5f);
    Note(label, "DeepEnd");
}

Routine Throws() {
    // Waits first, so that the exception leaves the routine while a frame is resuming it and not
    // inside StartRoutine.
    co_await engine::NextFrame();
    throw std::runtime_error("boom in a routine");
}

class RoutineTest : public CoreFixture {
protected:
    // Creates the host on first use and hands out the same one afterwards, so routines started by
    // one test share an owner.
    TestRecorder* Host() {
        if (!host_) host_ = MakeRecorded("Host", {"host"})->GetComponent<TestRecorder>();
        return host_;
    }
    TestRecorder* host_ = nullptr;
};

struct WaitCase {
    const char* name;
    WaitKind kind;
    float seconds;
    float dt;
    // The first frame whose summed time reaches the wait: 0.5 seconds in steps of 0.25 gives frame
    // 2.
    int doneFrame;  // frame in which the routine resumes
};

class RoutineWaits : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaits, ResumeInTheFirstFrameTheWaitIsOver) {
    const WaitCase c = GetParam();
    engine::RoutineHandle h = Host()->StartRoutine(WaitOnce("r", c.kind, c.seconds, nullptr));
    // Runs at once up to its first wait.
    EXPECT_THAT(CallsOf({"Begin", "Done"}), ElementsAre("r.Begin"));
    EXPECT_TRUE(h.IsRunning());
    // Runs two frames more than needed, so a routine that resumes late still leaves a mark and the
    // failure shows its frame.
    RunMarked(c.doneFrame + 2, c.dt);
    EXPECT_EQ(FrameOf("r.Done"), c.doneFrame);
    EXPECT_FALSE(h.IsRunning());
}

// Steps such as 0.02 and 0.1 have no exact binary form, so their sums can miss the target
// slightly; the wait must still end in frame 50 or 3 and not one later. Zero and negative waits
// end in frame 1, not at once.
INSTANTIATE_TEST_SUITE_P(
    Routine, RoutineWaits,
    ::testing::Values(WaitCase{"Half", WaitKind::Game, 0.5f, 0.25f, 2},
                      WaitCase{"OneSecondAt50Hz", WaitKind::Game, 1.0f, 0.02f, 50},
                      WaitCase{"ThreeTenths", WaitKind::Game, 0.3f, 0.1f, 3},
                      WaitCase{"Zero", WaitKind::Game, 0.0f, 0.25f, 1},
                      WaitCase{"Negative", WaitKind::Game, -1.0f, 0.25f, 1},
                      WaitCase{"Realtime", WaitKind::Real, 0.75f, 0.25f, 3},
                      WaitCase{"RealtimeAt60Hz", WaitKind::Real, 0.5f, 1.0f / 60.0f, 30},
                      WaitCase{"NextFrame", WaitKind::Next, 0, 0.25f, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsButNotRealtimeWaits) {
    eng();
    engine::Time::SetTimeScale(0);
    Host()->StartRoutine(WaitOnce("game", WaitKind::Game, 0.5f, nullptr));
    Host()->StartRoutine(WaitOnce("real", WaitKind::Real, 0.5f, nullptr));
    // With game time standing still, the real wait still ends after 2 x 0.25 seconds, while the
    // game wait makes no progress in 20 frames.
    RunMarked(20, 0.25f);
    EXPECT_THAT(CallsOf({"Done"}), ElementsAre("real.Done"));
    EXPECT_EQ(FrameOf("real.Done"), 2);
    engine::Time::SetTimeScale(1);
    RunMarked(2, 0.25f);
    EXPECT_THAT(CallsOf({"Done"}), ElementsAre("real.Done", "game.Done"));
    // The full half second was still to go, so two more frames of 0.25 after frame 20 end it in
    // frame 22.
    EXPECT_EQ(FrameOf("game.Done"), 22);
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrameAndNeverInTheFrameItBegan) {
    bool ready = true;
    // Already true, yet it waits for the next frame.
    Host()->StartRoutine(WaitOnce("now", WaitKind::Until, 0, &ready));
    RunMarked(1);
    EXPECT_EQ(FrameOf("now.Done"), 1);

    ready = false;
    Host()->StartRoutine(WaitOnce("later", WaitKind::Until, 0, &ready));
    RunMarked(3);
    // FrameOf gives -1 for a mark that was never logged. The condition was false in frames 2 to 4.
    EXPECT_EQ(FrameOf("later.Done"), -1);
    ready = true;
    RunMarked(1);
    EXPECT_EQ(FrameOf("later.Done"), 5);
}

TEST_F(RoutineTest, RoutineStartedDuringUpdateWaitsAtLeastOneFrame) {
    MakeRecorded("Starter", {"starter"});
    bool started = false;
    TestRecorder::Hook() = [&](TestRecorder& r, std::string_view call) {
        // The flag limits this to the first Update; without it each frame would start another
        // routine.
        if (started || r.label != "starter" || call != "Update") return;
        started = true;
        r.StartRoutine(WaitOnce("r", WaitKind::Next, 0, nullptr));
    };
    RunMarked(3);
    // Begin is logged inside the Update of frame 1, as StartRoutine runs the body at once. The
    // wait for the next frame must not be met by the routine pass of that same frame.
    EXPECT_EQ(FrameOf("r.Begin"), 1);
    EXPECT_EQ(FrameOf("r.Done"), 2);
    // Resumed after Update, before LateUpdate.
    EXPECT_LT(IndexOf("starter.Update"), IndexOf("r.Done"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
    Host()->StartRoutine(Outer("w", 0.5f));  // inner waits
    Host()->StartRoutine(Outer("n", 0.0f));  // inner ends without waiting
    // Nothing has stepped a frame yet. "w" stops inside its inner wait, while "n" runs through its
    // inner routine and on to its own NextFrame.
    EXPECT_THAT(CallsOf({"OuterBegin", "InnerBegin", "InnerEnd", "OuterAfterInner"}),
                ElementsAre("w.OuterBegin", "w.InnerBegin", "n.OuterBegin", "n.InnerBegin",
                            "n.InnerEnd", "n.OuterAfterInner"));
    RunMarked(4, 0.25f);
    EXPECT_EQ(FrameOf("n.OuterEnd"), 1);
    // The inner wait of 0.5 ends in frame 2 at 0.25 a frame, and the NextFrame after it puts
    // OuterEnd in frame 3.
    EXPECT_EQ(FrameOf("w.InnerEnd"), 2);
    // The caller carries on in the same frame its inner routine ended.
    EXPECT_EQ(IndexOf("w.InnerEnd") + 1, IndexOf("w.OuterAfterInner"));
    EXPECT_EQ(FrameOf("w.OuterEnd"), 3);
    EXPECT_EQ(eng().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, NestingWorksSeveralLevelsDeep) {
    engine::RoutineHandle h = Host()->StartRoutine(Deep("d"));
    RunMarked(4, 0.25f);
    EXPECT_THAT(CallsOf({"InnerEnd", "OuterEnd", "DeepEnd"}),
                ElementsAre("d1.InnerEnd", "d1.OuterEnd", "d.DeepEnd"));
    // Inner ends in frame 2 and Outer in frame 3; Deep has no wait of its own after that, so it
    // ends in frame 3 as well.
    EXPECT_EQ(FrameOf("d.DeepEnd"), 3);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StoppingTheCallerStopsTheAwaitedRoutineToo) {
    engine::RoutineHandle h = Host()->StartRoutine(Outer("w", 0.5f));
    // Only 0.25 of the 0.5 seconds has passed, so the stop comes while the inner routine is the
    // one waiting. The handle names just the outer one.
    RunMarked(1, 0.25f);
    Host()->StopRoutine(h);
    RunMarked(4, 0.25f);
    EXPECT_EQ(IndexOf("w.InnerEnd"), -1);
    EXPECT_EQ(eng().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithAnError) {
    engine::RoutineHandle h = Host()->StartRoutine(Throws());
    RunMarked(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log_.Contains("boom in a routine"));
    // The throw comes in frame 1; a second frame is run to show that the failed routine is not
    // resumed and reported again.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace coretest
