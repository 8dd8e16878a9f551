/*
 * Checks a recorder of progression events that keeps an initialised flag and an ordered event list
 * in static state. ClearLogged resets both, and the fixture calls it before and after each test so
 * that no test sees another's records. Each event is also written to the log under its status
 * name.
 */
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using sdk::ProgressionAnalyticsSdk;
using Status = ProgressionAnalyticsSdk::Status;

class ProgressionAnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override { ProgressionAnalyticsSdk::ClearLogged(); }
    void TearDown() override { ProgressionAnalyticsSdk::ClearLogged(); }
};

TEST_F(ProgressionAnalyticsSdkTest, InitialiseIsRecordedAndClearingForgetsIt) {
    EXPECT_FALSE(ProgressionAnalyticsSdk::Initialized());
    ProgressionAnalyticsSdk::Initialize();
    // Repeating the call is allowed and is not counted: one ClearLogged below undoes both.
    ProgressionAnalyticsSdk::Initialize();  // the loading screen does it on every start
    EXPECT_TRUE(ProgressionAnalyticsSdk::Initialized());
    ProgressionAnalyticsSdk::ClearLogged();
    EXPECT_FALSE(ProgressionAnalyticsSdk::Initialized());
}

TEST_F(ProgressionAnalyticsSdkTest, EventsAreKeptInOrderAndLogged) {
    // Created before the first event so that the lines logged by the calls below are captured.
    engine::LogCapture log;
    ProgressionAnalyticsSdk::NewProgressionEvent(Status::Start, "Mode 1 Level 5");
    ProgressionAnalyticsSdk::NewProgressionEvent(Status::Fail, "Mode 1 Level 5");
    ProgressionAnalyticsSdk::NewProgressionEvent(Status::Complete, "Mode 2");
    auto logged = ProgressionAnalyticsSdk::Logged();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].status, Status::Start);
    EXPECT_EQ(logged[1].status, Status::Fail);
    EXPECT_EQ(logged[1].text, "Mode 1 Level 5");
    EXPECT_EQ(logged[2].status, Status::Complete);
    EXPECT_EQ(logged[2].text, "Mode 2");
    // The line is the word progression, the status name and the text, joined by spaces.
    EXPECT_TRUE(log.Contains("progression Fail Mode 1 Level 5"));
    ProgressionAnalyticsSdk::ClearLogged();
    EXPECT_TRUE(ProgressionAnalyticsSdk::Logged().empty());
}

TEST_F(ProgressionAnalyticsSdkTest, StatusNames) {
    // The names are C strings, so the characters are compared and not the pointers.
    EXPECT_STREQ(ProgressionAnalyticsSdk::StatusName(Status::Start), "Start");
    EXPECT_STREQ(ProgressionAnalyticsSdk::StatusName(Status::Fail), "Fail");
    EXPECT_STREQ(ProgressionAnalyticsSdk::StatusName(Status::Complete), "Complete");
}

}  // namespace
