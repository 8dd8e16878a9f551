/*
 * Checks that work posted to the engine's executor waits in a queue until a frame, or a direct
 * Drain, runs it on the thread that drains. Pending tells how many callbacks are waiting. A drain
 * takes only what was queued when it began, so work posted by a running callback is left for the
 * next one.
 */
#include "engine/core/MainThreadExecutor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "support/CoreFixture.h"
#include "support/TestComponents.h"

namespace coretest {
namespace {

using ::testing::ElementsAre;

class ExecutorTest : public CoreFixture {};

TEST_F(ExecutorTest, WorkPostedFromAnotherThreadRunsInTheFrameOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    engine::MainThreadExecutor& executor = eng().executor();
    std::thread poster([&] {
        executor.Post([&] {
            ranOn = std::this_thread::get_id();
            CallLog().push_back("posted");
            // Made here, so it starts in this frame's start pass.
            MakeRecorded("FromCallback", {"cb"});
        });
    });
    // Joining first makes sure the post has happened before the queue is examined.
    poster.join();
    EXPECT_EQ(eng().executor().Pending(), 1u);
    EXPECT_TRUE(CallLog().empty());  // nothing runs before the frame
    RunMarked(1);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(eng().executor().Pending(), 0u);
    // Posted work runs ahead of the Awake, Start and Update passes, so an object made in it gets a
    // complete first frame.
    EXPECT_THAT(CallsOf({"posted", "Awake", "Start", "Update"}),
                ElementsAre("posted", "cb.Awake", "cb.Start", "cb.Update"));
}

TEST_F(ExecutorTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    int runs = 0;
    // The function posts itself again on each run, so three frames give three runs and leave one
    // waiting. Were new work drained in the same frame, the first frame would never end.
    std::function<void()> again = [&] {
        ++runs;
        eng().executor().Post(again);
    };
    eng().executor().Post(again);
    RunMarked(3);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(eng().executor().Pending(), 1u);
}

TEST_F(ExecutorTest, EveryPostFromManyThreadsRunsOnce) {
    engine::MainThreadExecutor& executor = eng().executor();
    constexpr int kThreads = 8, kEach = 250;
    std::vector<int> counts(kThreads * kEach, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each post has an index of its own, for example 2 * 250 + 4 = 504 for the fifth post
            // of thread 2. A lost post leaves a 0 and a repeated one a 2. The counters need no
            // lock because only the draining thread changes them.
            for (int k = 0; k < kEach; ++k)
                executor.Post([&counts, i = t * kEach + k] { ++counts[static_cast<size_t>(i)]; });
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(executor.Drain(), kThreads * kEach);
    for (int c : counts) ASSERT_EQ(c, 1);
}

}  // namespace
}  // namespace coretest
