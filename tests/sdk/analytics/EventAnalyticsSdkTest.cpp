/*
 * Checks an analytics recorder whose events, user properties and settings live in static state,
 * and a dependency check that answers through a callback. The callback runs when the engine steps
 * a frame, so those tests start the engine with eng(), ask, run frames and then look at the
 * answer. Recording events needs no engine. Since the state outlives a test, the fixture resets it
 * on both sides.
 */
#include "sdk/analytics/EventAnalyticsSdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "support/CoreFixture.h"

namespace {

using sdk::EventAnalyticsSdk;
using Status = EventAnalyticsSdk::DependencyStatus;

class EventAnalyticsSdkTest : public coretest::CoreFixture {
protected:
    // The base comes first here and last in TearDown, so the resets run while the base fixture is
    // set up. The status has its own reset next to ClearLogged.
    void SetUp() override {
        CoreFixture::SetUp();
        EventAnalyticsSdk::ClearLogged();
        EventAnalyticsSdk::SetDependencyStatus(Status::Available);
    }
    void TearDown() override {
        EventAnalyticsSdk::SetDependencyStatus(Status::Available);
        EventAnalyticsSdk::ClearLogged();
        CoreFixture::TearDown();
    }
};

// What a callback saw. It is held by a shared_ptr that the callback copies, so it stays valid even
// if the callback outlives the test body. An empty status means no answer yet, which no Status
// value could express.
struct Answer {
    int calls = 0;
    std::optional<Status> status;
    std::thread::id thread;
};

TEST_F(EventAnalyticsSdkTest, TheDependencyCheckAnswersOnALaterFrameOnTheMainThread) {
    // Starts the engine; without one the check would log a message and drop the request.
    eng();
    auto answer = std::make_shared<Answer>();
    EventAnalyticsSdk::CheckAndFixDependencies([answer](Status s) {
        ++answer->calls;
        answer->status = s;
        answer->thread = std::this_thread::get_id();
    });
    EXPECT_EQ(answer->calls, 0) << "answered inside the call";
    eng().RunFrames(1, 0.02f);
    EXPECT_EQ(answer->calls, 1);
    EXPECT_EQ(answer->status, Status::Available);
    EXPECT_EQ(answer->thread, std::this_thread::get_id());
    // Further frames show that the request was removed once answered.
    eng().RunFrames(3, 0.02f);
    EXPECT_EQ(answer->calls, 1) << "answered twice";
}

TEST_F(EventAnalyticsSdkTest, TheCheckAnswersTheStatusSetAndNamesIt) {
    struct Case {
        Status status;
        const char* name;
    } cases[] = {
        {Status::Available, "Available"},
        {Status::UnavailableDisabled, "UnavailableDisabled"},
        {Status::UnavailableInvalid, "UnavailableInvalid"},
        {Status::UnavailableMissing, "UnavailableMissing"},
        {Status::UnavailablePermission, "UnavailablePermission"},
        {Status::UnavailableUpdating, "UnavailableUpdating"},
        {Status::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
        {Status::UnavailableOther, "UnavailableOther"},
    };
    eng();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(EventAnalyticsSdk::DependencyStatusName(c.status), c.name);
        EventAnalyticsSdk::SetDependencyStatus(c.status);
        // A new Answer for each case, so a status left from the previous round cannot satisfy the
        // check.
        auto answer = std::make_shared<Answer>();
        EventAnalyticsSdk::CheckAndFixDependencies([answer](Status s) { answer->status = s; });
        eng().RunFrames(1, 0.02f);
        EXPECT_EQ(answer->status, c.status);
    }
    EventAnalyticsSdk::SetDependenciesAvailable(false);
    auto answer = std::make_shared<Answer>();
    EventAnalyticsSdk::CheckAndFixDependencies([answer](Status s) { answer->status = s; });
    eng().RunFrames(1, 0.02f);
    EXPECT_EQ(answer->status, Status::UnavailableOther);
}

TEST_F(EventAnalyticsSdkTest, WithoutARunningEngineTheCheckLogsAndNeverAnswers) {
    // Holds because nothing has called eng() yet in this test. The assertion ends the test early
    // if an engine is left from elsewhere.
    ASSERT_EQ(engine::Engine::CurrentOrNull(), nullptr);
    auto answer = std::make_shared<Answer>();
    EventAnalyticsSdk::CheckAndFixDependencies([answer](Status) { ++answer->calls; });
    EXPECT_TRUE(log_.Contains("analytics dependency check needs a running engine"));
    // This first eng() starts the engine after the request was made. The count staying at 0 shows
    // that the request was dropped and not queued for a later engine.
    eng().RunFrames(2, 0.02f);
    EXPECT_EQ(answer->calls, 0);
}

TEST_F(EventAnalyticsSdkTest, EventsAreKeptInOrderWithTypedParameters) {
    EventAnalyticsSdk::LogEvent("first");
    EventAnalyticsSdk::LogEvent("second", "where", "garage");
    // The whole number is 2^53 + 1, which a double cannot hold: it would round to
    // 9007199254740992. Reading it back unchanged proves that integers don't pass through a
    // double.
    EventAnalyticsSdk::LogEvent(
        "third",
        {{"text", std::string("a")}, {"whole", std::int64_t{9007199254740993}}, {"real", 2.5}});
    auto logged = EventAnalyticsSdk::Logged();
    // Asserted, not expected, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].name, "first");
    EXPECT_TRUE(logged[0].parameters.empty());

    EXPECT_EQ(logged[1].name, "second");
    ASSERT_EQ(logged[1].parameters.size(), 1u);
    EXPECT_EQ(logged[1].parameters[0].name, "where");
    // std::get by type throws when another type is stored, so this checks the kind of the value as
    // well as its content.
    EXPECT_EQ(std::get<std::string>(logged[1].parameters[0].value), "garage");

    const auto& p = logged[2].parameters;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].name, "text");
    EXPECT_EQ(std::get<std::string>(p[0].value), "a");
    EXPECT_EQ(p[1].name, "whole");
    EXPECT_EQ(std::get<std::int64_t>(p[1].value), 9007199254740993);
    EXPECT_EQ(p[2].name, "real");
    EXPECT_EQ(std::get<double>(p[2].value), 2.5);
    EXPECT_TRUE(log_.Contains("analytics event third text=a whole=9007199254740993 real=2.5"));
}

// Two threads log 100 events each at the same time, and 200 must remain. The order between the
// threads is not fixed, so the count is checked and not the sequence.
TEST_F(EventAnalyticsSdkTest, EventsFromAnotherThreadAreKept) {
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) EventAnalyticsSdk::LogEvent("w" + std::to_string(i));
    });
    for (int i = 0; i < 100; ++i) EventAnalyticsSdk::LogEvent("m" + std::to_string(i));
    // The worker must be finished before the count is read, or some of its events could still be
    // on their way.
    worker.join();
    EXPECT_EQ(EventAnalyticsSdk::Logged().size(), 200u);
}

TEST_F(EventAnalyticsSdkTest, SettingsAreReadBackAndClearingForgetsEverything) {
    EXPECT_FALSE(EventAnalyticsSdk::CollectionEnabled());
    EXPECT_FALSE(EventAnalyticsSdk::DefaultInstanceCreated());
    EventAnalyticsSdk::SetCollectionEnabled(true);
    EventAnalyticsSdk::SetUserProperty("sign_up_method", "Google");
    EventAnalyticsSdk::SetUserProperty("sign_up_method", "Email");
    // Asking for the default instance is what creates it: the flag was false above and is true
    // below.
    EXPECT_EQ(EventAnalyticsSdk::DefaultInstance().name, "[DEFAULT]");
    EventAnalyticsSdk::LogEvent("x");

    EXPECT_TRUE(EventAnalyticsSdk::CollectionEnabled());
    EXPECT_TRUE(EventAnalyticsSdk::DefaultInstanceCreated());
    using Props = std::vector<std::pair<std::string, std::string>>;
    // Setting a property twice keeps both entries in call order; the list is a record of calls,
    // not a map of current values.
    EXPECT_EQ(EventAnalyticsSdk::UserProperties(),
              (Props{{"sign_up_method", "Google"}, {"sign_up_method", "Email"}}));

    // Clears more than the events: the properties, the collection setting and the created flag go
    // back to their starting values.
    EventAnalyticsSdk::ClearLogged();
    EXPECT_TRUE(EventAnalyticsSdk::Logged().empty());
    EXPECT_TRUE(EventAnalyticsSdk::UserProperties().empty());
    EXPECT_FALSE(EventAnalyticsSdk::CollectionEnabled());
    EXPECT_FALSE(EventAnalyticsSdk::DefaultInstanceCreated());
}

}  // namespace
