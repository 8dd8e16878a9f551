/*
 * Checks the scheduler's two services, delayed calls by operation name and routines, and above all
 * how both end. Recorders log the operations called on them and routines log their own marks, so
 * the shared call log gives order, count and frame. The first half covers when delayed calls fall
 * due, their order and their cancelling. The second half ties routines to their owner component,
 * including routines that stop themselves or the one that started them while still running.
 */
#include "engine/routine/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

void Note(const std::string& label, const char* what) {
    CallLog().push_back(label + "." + what);
}

// Never ends by itself: it ticks once when started and once in each later frame until something
// stops it. The tick counts below rest on this.
Routine Ticker(std::string label) {
    for (;;) {
        Note(label, "Tick");
        co_await engine::NextFrame();
    }
}

class SchedulerTest : public CoreFixture {
protected:
    // Object and recorder share one name, so marks in the log and messages about the object can be
    // matched to the same label.
    TestRecorder* Make(const std::string& label, GameObject* parent = nullptr) {
        return MakeRecorded(label, {label}, parent)->GetComponent<TestRecorder>();
    }
};

// ---- delayed calls ---------------------------------------------------------

struct InvokeCase {
    const char* name;
    float dt;
    float delay;
    // The first frame whose summed time is not less than the delay. For JustOver, two steps of
    // 0.25 give 0.5, short of 0.51, so the call comes in frame 3.
    int frame;  // frame whose invoke pass makes the call
};

class SchedulerInvokeTiming : public SchedulerTest,
                              public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(SchedulerInvokeTiming, RunsInTheFirstPassAtOrAfterItsTime) {
    const InvokeCase c = GetParam();
    TestRecorder* r = Make("r");
    r->Invoke("Ping", c.delay);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // The two extra frames would show a one-shot call being made a second time.
    RunMarked(c.frame + 2, c.dt);
    EXPECT_THAT(CallsOf({"Ping"}), ElementsAre("r.Ping"));
    EXPECT_EQ(FrameOf("r.Ping"), c.frame);
    EXPECT_FALSE(r->IsInvoking());
}

INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerInvokeTiming,
                         ::testing::Values(InvokeCase{"Zero", 0.25f, 0, 1},
                                           InvokeCase{"Half", 0.25f, 0.5f, 2},
                                           InvokeCase{"JustOver", 0.25f, 0.51f, 3},
                                           InvokeCase{"OneSecondAt50Hz", 0.02f, 1.0f, 50},
                                           InvokeCase{"ThreeTenths", 0.1f, 0.3f, 3},
                                           InvokeCase{"HalfAt60Hz", 1.0f / 60.0f, 0.5f, 30}),
                         [](const auto& param) { return std::string(param.param.name); });

// The order follows the due time, and calls due at the same time keep the order in which they were
// asked for.
TEST_F(SchedulerTest, DueCallsRunEarliestFirstThenInCallOrder) {
    TestRecorder* a = Make("a");
    TestRecorder* b = Make("b");
    a->Invoke("Ping", 0.5f);
    b->Invoke("Ping", 0.25f);
    a->Invoke("Pong", 0.25f);
    b->Invoke("Pong", 0.1f);
    // Frame 1 reaches 0.3 and makes three calls: b.Pong (0.1), then b.Ping and a.Pong (both 0.25,
    // b.Ping asked first). Frame 2 reaches 0.6 and makes a.Ping (0.5), although that was the first
    // one asked for.
    RunMarked(2, 0.3f);
    EXPECT_THAT(CallsOf({"Ping", "Pong"}), ElementsAre("b.Pong", "b.Ping", "a.Pong", "a.Ping"));
}

TEST_F(SchedulerTest, RepeatingCallsRepeatUntilCancelled) {
    TestRecorder* r = Make("r");
    // The first call is due at 0.5 and the others every 0.25 after it, so four frames of 0.25 make
    // calls in frames 2, 3 and 4.
    r->InvokeRepeating("Ping", 0.5f, 0.25f);
    RunMarked(4, 0.25f);
    EXPECT_EQ(FrameOf("r.Ping"), 2);
    EXPECT_EQ(CallsOf({"Ping"}).size(), 3u);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking("Ping"));
    RunMarked(4, 0.25f);
    EXPECT_EQ(CallsOf({"Ping"}).size(), 3u);
}

TEST_F(SchedulerTest, CancelByNameKeepsTheOtherCalls) {
    TestRecorder* r = Make("r");
    TestRecorder* other = Make("other");
    r->Invoke("Ping", 0.25f);
    r->Invoke("Pong", 0.25f);
    other->Invoke("Ping", 0.25f);
    // Cancelling goes by component and name together: the Pong of this recorder and the Ping of
    // the other both stay.
    r->CancelInvoke("Ping");
    EXPECT_TRUE(r->IsInvoking());
    RunMarked(1, 0.25f);
    EXPECT_THAT(CallsOf({"Ping", "Pong"}), ElementsAre("r.Pong", "other.Ping"));

    CallLog().clear();
    r->Invoke("Ping", 0.25f);
    r->InvokeRepeating("Pong", 0.25f, 0.25f);
    other->Invoke("Pong", 0.25f);
    // Without a name it clears the one-shot and the repeating call alike, but still only those of
    // this component.
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    RunMarked(2, 0.25f);
    EXPECT_THAT(CallsOf({"Ping", "Pong"}), ElementsAre("other.Pong"));
}

TEST_F(SchedulerTest, RepeatingCallCanCancelItself) {
    TestRecorder* r = Make("r");
    TestRecorder::Hook() = [](TestRecorder& self, std::string_view call) {
        // Cancels while the scheduler is in the middle of making this very call, so the scheduler
        // must not put the call back for its next turn afterwards.
        if (call == "Ping") self.CancelInvoke("Ping");
    };
    r->InvokeRepeating("Ping", 0, 0.25f);
    RunMarked(3, 0.25f);
    EXPECT_THAT(CallsOf({"Ping"}), ElementsAre("r.Ping"));
}

TEST_F(SchedulerTest, UnknownOrArgumentTakingOperationsAreRefused) {
    TestRecorder* r = Make("r");
    // A delayed call has no argument to pass on, so an operation that needs one is turned down
    // just like an unknown name.
    for (const char* op : {"NoSuchOp", "SetCount"}) {
        r->Invoke(op, 0);
        r->InvokeRepeating(op, 0, 1);
        EXPECT_FALSE(r->IsInvoking(op)) << op;
    }
    // Two operations, each tried through Invoke and InvokeRepeating, give four errors. The refusal
    // comes when the call is asked for, not when it would fall due.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log_.Contains("'TestRecorder' has no operation 'NoSuchOp'"));
    EXPECT_TRUE(log_.Contains("TestRecorder.SetCount' takes an argument"));
    RunMarked(1);
    EXPECT_THAT(CallsOf({"SetCount"}), IsEmpty());
}

TEST_F(SchedulerTest, CallsKeepRunningWhileInactiveOrDisabledAndStopWithTheComponent) {
    TestRecorder* r = Make("r");
    r->InvokeRepeating("Ping", 0.25f, 0.25f);
    // Neither a disabled component nor an inactive object pauses delayed calls. Routines differ:
    // deactivating the object ends them, as a later test shows.
    r->SetEnabled(false);
    r->gameObject()->SetActive(false);
    RunMarked(2, 0.25f);
    EXPECT_EQ(CallsOf({"Ping"}).size(), 2u);
    // Destruction takes effect at the end of a frame, so the component is still there for the next
    // invoke pass.
    engine::Destroy(r);
    RunMarked(3, 0.25f);
    // The third frame's call came before the end-of-frame destruction.
    EXPECT_EQ(CallsOf({"Ping"}).size(), 3u);
}

// ---- routines and their owners ----------------------------------------------

TEST_F(SchedulerTest, StopOneOrAllRoutines) {
    TestRecorder* r = Make("r");
    RoutineHandle a = r->StartRoutine(Ticker("a"));
    RoutineHandle b = r->StartRoutine(Ticker("b"));
    RoutineHandle c = r->StartRoutine(Ticker("c"));
    RunMarked(1);
    r->StopRoutine(b);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(a.IsRunning());
    RunMarked(1);
    // Three ticks on starting, three in frame 1, and two in frame 2 after b was stopped. The
    // routines resume in the order they were started.
    EXPECT_THAT(CallsOf({"Tick"}), ElementsAre("a.Tick", "b.Tick", "c.Tick", "a.Tick", "b.Tick",
                                               "c.Tick", "a.Tick", "c.Tick"));
    CallLog().clear();
    r->StopAllRoutines();
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    RunMarked(2);
    EXPECT_THAT(CallsOf({"Tick"}), IsEmpty());
    EXPECT_EQ(eng().scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    TestRecorder* parentRec = Make("parent");
    TestRecorder* childRec = Make("child", parentRec->gameObject());
    RoutineHandle p = parentRec->StartRoutine(Ticker("p"));
    RoutineHandle c = childRec->StartRoutine(Ticker("c"));
    parentRec->SetEnabled(false);
    childRec->SetEnabled(false);
    RunMarked(2);
    // Two routines tick once on starting and once in each of two frames, which makes 6. Disabling
    // the components took none of these away.
    EXPECT_EQ(CallsOf({"Tick"}).size(), 6u);
    EXPECT_TRUE(p.IsRunning());

    parentRec->gameObject()->SetActive(false);  // the child goes inactive with it
    // The routines end within SetActive itself, with no frame in between.
    EXPECT_FALSE(p.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    // Activating again does not bring the stopped routines back, so the count stays at 6.
    parentRec->gameObject()->SetActive(true);
    RunMarked(2);
    EXPECT_EQ(CallsOf({"Tick"}).size(), 6u);
}

TEST_F(SchedulerTest, StartingOnAnInactiveObjectIsRefused) {
    TestRecorder* r = Make("r");
    r->gameObject()->SetActive(false);
    // The coroutine object is created before StartRoutine can refuse it. That no tick is logged
    // shows that the body does not begin until it is started.
    RoutineHandle h = r->StartRoutine(Ticker("t"));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_THAT(CallsOf({"Tick"}), IsEmpty());
    EXPECT_TRUE(log_.Contains("StartRoutine on 'r'"));
}

TEST_F(SchedulerTest, DestroyedOwnerEndsItsRoutines) {
    TestRecorder* r = Make("r");
    TestRecorder* other = Make("other");
    RoutineHandle h = r->StartRoutine(Ticker("t"));
    other->StartRoutine(Ticker("o"));
    // Destroys the whole object this time, not just the component; its routine still gets the tick
    // of frame 1.
    engine::Destroy(r->gameObject());
    RunMarked(3);
    EXPECT_FALSE(h.IsRunning());
    // Both tick when started and in frame 1; then only the other one.
    EXPECT_EQ(CallsOf({"Tick"}).size(), 6u);
    // The routine that remains belongs to the other recorder, whose Ticker never ends.
    EXPECT_EQ(eng().scheduler().RoutineCount(), 1u);
}

// The ways in which a routine can bring about its own end while its code is on the call stack.
enum class StopBy { Handle, StopAll, Deactivate, DestroyComponent };

struct SelfStopCase {
    const char* name;
    StopBy how;
    bool fromFirstRun;  // stops while StartRoutine is still running it
};

// Takes a pointer to the handle because the handle does not exist until StartRoutine returns. A
// first run would see it still empty, so StopBy::Handle can be used only after a wait.
Routine StopsItself(TestRecorder* host, RoutineHandle* self, StopBy how, bool fromFirstRun) {
    if (!fromFirstRun) co_await engine::NextFrame();
    switch (how) {
        case StopBy::Handle:
            host->StopRoutine(*self);
            break;
        case StopBy::StopAll:
            host->StopAllRoutines();
            break;
        case StopBy::Deactivate:
            host->gameObject()->SetActive(false);
            break;
        case StopBy::DestroyComponent:
            engine::Destroy(host);
            break;
    }
    // A routine cannot be cut off mid-statement: it runs on to its next wait.
    Note("self", "AfterStop");
    co_await engine::NextFrame();
    // Must never be reached: the stop, though made earlier, takes hold at the wait just above.
    Note("self", "Resumed");
}

class SchedulerSelfStop : public SchedulerTest,
                          public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(SchedulerSelfStop, RunsToItsNextWaitAndNeverResumes) {
    const SelfStopCase c = GetParam();
    TestRecorder* r = Make("r");
    // Declared on its own so that its address can go into the coroutine that the next line starts
    // and assigns to it. It must outlive the routine's use of it.
    RoutineHandle handle;
    handle = r->StartRoutine(StopsItself(r, &handle, c.how, c.fromFirstRun));
    RunMarked(3);
    EXPECT_THAT(CallsOf({"AfterStop", "Resumed"}), ElementsAre("self.AfterStop"));
    EXPECT_FALSE(handle.IsRunning());
    // A count of zero shows that the scheduler has let go of the routine and not merely marked it
    // as stopped.
    EXPECT_EQ(eng().scheduler().RoutineCount(), 0u);
}

// Each way of stopping is tried after a wait, when a frame resumes the routine. StopAll and
// Deactivate are tried in the first run too, when StartRoutine has not yet returned.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, SchedulerSelfStop,
    ::testing::Values(SelfStopCase{"Handle", StopBy::Handle, false},
                      SelfStopCase{"StopAll", StopBy::StopAll, false},
                      SelfStopCase{"StopAllInFirstRun", StopBy::StopAll, true},
                      SelfStopCase{"Deactivate", StopBy::Deactivate, false},
                      SelfStopCase{"DeactivateInFirstRun", StopBy::Deactivate, true},
                      SelfStopCase{"DestroyComponent", StopBy::DestroyComponent, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Has no wait, so it runs from start to end inside the StartRoutine call of the outer routine. It
// also stops itself, as it has the same host, and still logs its mark.
Routine StopsEverything(TestRecorder* host, StopBy how) {
    if (how == StopBy::StopAll) host->StopAllRoutines();
    if (how == StopBy::Deactivate) host->gameObject()->SetActive(false);
    Note("inner", "Stopped");
    co_return;
}

// Is on the call stack twice over when it is stopped: its own code is waiting for the inner
// StartRoutine to return. Its coroutine frame must therefore stay alive until it reaches its next
// wait.
Routine StartsAStopper(TestRecorder* host, StopBy how, bool fromFirstRun) {
    if (!fromFirstRun) co_await engine::NextFrame();
    // The routine started here stops this one while this one is still running.
    host->StartRoutine(StopsEverything(host, how));
    Note("outer", "AfterStart");
    co_await engine::NextFrame();
    Note("outer", "Resumed");
}

class SchedulerNestedStop : public SchedulerTest,
                            public ::testing::WithParamInterface<SelfStopCase> {};

TEST_P(SchedulerNestedStop, RoutineStoppedByOneItStartedIsNotFreedUnderIt) {
    const SelfStopCase c = GetParam();
    TestRecorder* r = Make("r");
    r->StartRoutine(StartsAStopper(r, c.how, c.fromFirstRun));
    RunMarked(3);
    // "AfterStart" shows that the outer routine carried on after being stopped, and the missing
    // "Resumed" that it was not taken up again in three frames.
    EXPECT_THAT(CallsOf({"Stopped", "AfterStart", "Resumed"}),
                ElementsAre("inner.Stopped", "outer.AfterStart"));
    EXPECT_EQ(eng().scheduler().RoutineCount(), 0u);
}

// Only StopAll and Deactivate appear here, since StopsEverything acts on no other value; another
// one would leave both routines unstopped.
INSTANTIATE_TEST_SUITE_P(Scheduler, SchedulerNestedStop,
                         ::testing::Values(SelfStopCase{"StopAll", StopBy::StopAll, false},
                                           SelfStopCase{"StopAllInFirstRun", StopBy::StopAll, true},
                                           SelfStopCase{"Deactivate", StopBy::Deactivate, false},
                                           SelfStopCase{"DeactivateInFirstRun", StopBy::Deactivate,
                                                        true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace coretest
