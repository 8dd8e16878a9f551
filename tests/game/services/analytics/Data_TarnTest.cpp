/*
 * Checks the text records that a set of static senders form and where these go. A sender passes
 * its own name, a key and a value to the sink, which the fixture points at a list of strings, and
 * it also writes a log line. The sink and the logs of both SDKs are static, so SetUp prepares them
 * afresh and TearDown takes the sink away.
 */
#include "game/services/analytics/Data_Tarn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/analytics/EventAnalyticsSdk.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

namespace {

using game::Data_Tarn;
using Records = std::vector<std::string>;

class Data_TarnTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::EventAnalyticsSdk::ClearLogged();
        sdk::ProgressionAnalyticsSdk::ClearLogged();
        // The lambda holds its own share of the list and not a pointer to the fixture. The parts
        // are joined with "|" so that one string comparison covers all three.
        Data_Tarn::SetSink([records = records_](const std::string& sender, const std::string& key,
                                                const std::string& value) {
            records->push_back(sender + "|" + key + "|" + value);
        });
    }
    // An empty function removes the sink, so later tests do not write into this one's list.
    void TearDown() override { Data_Tarn::SetSink({}); }

    // Compares whole lines, so the number of blanks counts: "Mode  2" with two blanks does not
    // match "Mode 2" with one.
    static bool HasLine(const engine::LogCapture& log, const std::string& text) {
        for (const auto& line : log.Lines())
            if (line.text == text) return true;
        return false;
    }

    std::shared_ptr<Records> records_ = std::make_shared<Records>();
};

TEST_F(Data_TarnTest, EachSenderFormsItsRecord) {
    // Each expected record reads sender|key|value. Mode and level numbers appear just as they are
    // passed, 0 included, with no shift by one. An impression without a status is recorded as
    // AdShow, and the open-world event puts its last number inside the value, as in {CustomerPick:
    // 3}.
    struct Case {
        void (*send)();
        const char* record;
    } cases[] = {
        {[] { Data_Tarn::SendScreenName("MainMenu"); }, "SendScreenName|Screen|MainMenu"},
        {[] { Data_Tarn::SendImpressionName("Banner", "high Showed"); },
         "SendImpressionName|Banner|high Showed"},
        {[] { Data_Tarn::SendImpressionName("Interstitial"); },
         "SendImpressionName|Interstitial|AdShow"},
        {[] { Data_Tarn::SendButtonName("PlayBtn"); }, "SendButtonName|ButtonNames|PlayBtn"},
        // Two blanks after "Mode" for start and complete, one for fail and skip.
        {[] { Data_Tarn::SendStartEvent(0, 5); }, "SendStartEvent|Mode  0|5"},
        {[] { Data_Tarn::SendCompleteEvent(4, 10); }, "SendCompleteEvent|Mode  4|10"},
        {[] { Data_Tarn::SendFailEvent(1, 5); }, "SendFailEvent|Mode 1|5"},
        {[] { Data_Tarn::SendLevelSkipEvent(0, 29); }, "SendLevelSkipEvent|Mode 0|29"},
        {[] { Data_Tarn::SendOpenWorldRouteStartEvent(3, 2); },
         "SendOpenWorldRouteStartEvent|Mode  3|2"},
        {[] { Data_Tarn::SendOpenWorldRouteCompleteEvent(3, 2); },
         "SendOpenWorldRouteCompleteEvent|Mode  3|2"},
        {[] { Data_Tarn::SendExcaptionName("AppOpenAdManager-LoadAd-LoadedsIssue", "timeout"); },
         "SendExcaptionName|AppOpenAdManager-LoadAd-LoadedsIssue|timeout"},
        {[] { Data_Tarn::SendOpenWordEvent("Taxi", 95, 3); },
         "SendOpenWordEvent|Mode Taxi 95|{CustomerPick: 3}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Starting each row from an empty list also catches a sender that records twice.
        records_->clear();
        c.send();
        EXPECT_EQ(*records_, (Records{c.record}));
    }
    // Records go to no analytics service.
    EXPECT_TRUE(sdk::EventAnalyticsSdk::Logged().empty());
    EXPECT_TRUE(sdk::ProgressionAnalyticsSdk::Logged().empty());
}

TEST_F(Data_TarnTest, RecordsAreWrittenToTheLog) {
    engine::LogCapture log;
    Data_Tarn::SendFailEvent(1, 5);
    Data_Tarn::SendScreenName("Garage");
    // The log line is built from the same three parts as the record, in the form sender {key:
    // value}.
    EXPECT_TRUE(HasLine(log, "SendFailEvent {Mode 1: 5}"));
    EXPECT_TRUE(HasLine(log, "SendScreenName {Screen: Garage}"));
}

TEST_F(Data_TarnTest, AnImpressionReportLogsTypeAndStatusOnly) {
    engine::LogCapture log;
    // The blank at the end belongs to the status and must survive. Type and status are joined by
    // one blank, without the sender name or braces of the other log lines.
    Data_Tarn::SendImpressionName("Rewarded Video", "high Show ");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Rewarded Video high Show ");
}

TEST_F(Data_TarnTest, CoinAndGoldAdditionsOnlyLog) {
    engine::LogCapture log;
    Data_Tarn::CoinsAddition(250);
    // A negative amount keeps its sign and is still logged as "Added".
    Data_Tarn::GoldAddition(-3);
    EXPECT_TRUE(HasLine(log, "250 Coins Added"));
    EXPECT_TRUE(HasLine(log, "-3 Gold Added"));
    EXPECT_TRUE(records_->empty());
}

TEST_F(Data_TarnTest, WithoutASinkTheRecordsGoNowhere) {
    // Takes away the sink that SetUp installed. Sending without one must still write the log line.
    Data_Tarn::SetSink({});
    engine::LogCapture log;
    Data_Tarn::SendStartEvent(2, 0);
    EXPECT_TRUE(records_->empty());
    EXPECT_TRUE(HasLine(log, "SendStartEvent {Mode  2: 0}"));
}

}  // namespace
