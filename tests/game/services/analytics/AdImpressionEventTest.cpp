/*
 * Calls the senders of advert revenue events and compares what the analytics SDK has logged.
 * OnlyEvent turns the single logged event into lines of text with a type mark, so one list states
 * the names, order, types and values of all the parameters. The SDK's log and dependency status
 * are static, so the log is cleared before each table case and the status is put back after each
 * test.
 */
#include "game/services/analytics/AdImpressionEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/services/analytics/FirebaseCaller.h"
#include "sdk/analytics/EventAnalyticsSdk.h"
#include "support/GameFixture.h"

namespace {

using game::AdImpressionEvent;
using sdk::EventAnalyticsSdk;

class AdImpressionEventTest : public testing_support::GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        EventAnalyticsSdk::SetDependencyStatus(EventAnalyticsSdk::DependencyStatus::Available);
    }

    // The one event sent, with its parameters as "name=value" text in order;
    // the value's type is marked (s text, i integer, d double).
    static std::vector<std::string> OnlyEvent() {
        auto logged = EventAnalyticsSdk::Logged();
        EXPECT_EQ(logged.size(), 1u);
        // EXPECT_EQ does not end the function, so this return keeps logged[0] from being read when
        // the log is empty.
        if (logged.size() != 1) return {};
        EXPECT_EQ(logged[0].name, "ad_impression");
        std::vector<std::string> out;
        for (const auto& p : logged[0].parameters) {
            // A value that is neither text nor an integer is read as a double, and std::get would
            // throw if it held anything else. std::to_string prints a double with six decimals,
            // which is why 1500 is expected as 1500.000000.
            if (const auto* s = std::get_if<std::string>(&p.value))
                out.push_back(p.name + "=s:" + *s);
            else if (const auto* i = std::get_if<std::int64_t>(&p.value))
                out.push_back(p.name + "=i:" + std::to_string(*i));
            else
                out.push_back(p.name + "=d:" + std::to_string(std::get<double>(p.value)));
        }
        return out;
    }
};

TEST_F(AdImpressionEventTest, EachAdvertKindSendsSixParametersInOrder) {
    using Strings = std::vector<std::string>;
    // The app open row is the one sent as an integer. Its value is 2^53 + 1, which a double cannot
    // hold: it would come out as 9007199254740992. The banner row joins its two words into
    // Bottom_High and the app open row gains the AppOpen_ prefix, while the other two formats pass
    // through unchanged.
    struct Case {
        const char* what;
        void (*send)();
        Strings parameters;
    } cases[] = {
        {"banner",
         [] { AdImpressionEvent::SendBanner("unit-b", "Bottom", "High", 1500); },
         {"ad_platform=s:admob", "ad_source=s:admob", "ad_unit_name=s:unit-b",
          "ad_format=s:Bottom_High", "value=d:1500.000000", "currency=s:USD"}},
        {"interstitial",
         [] { AdImpressionEvent::SendInterstitial("", "InterstitialHigh", 7); },
         {"ad_platform=s:admob", "ad_source=s:admob",
          "ad_unit_name=s:", "ad_format=s:InterstitialHigh", "value=d:7.000000", "currency=s:USD"}},
        {"rewarded",
         [] { AdImpressionEvent::SendRewarded("unit-r", "RewardedLow", 0); },
         {"ad_platform=s:admob", "ad_source=s:admob", "ad_unit_name=s:unit-r",
          "ad_format=s:RewardedLow", "value=d:0.000000", "currency=s:USD"}},
        {"app open",
         [] { AdImpressionEvent::SendAppOpen("unit-a", "Low", 9007199254740993); },
         {"ad_platform=s:admob", "ad_source=s:admob", "ad_unit_name=s:unit-a",
          "ad_format=s:AppOpen_Low", "value=i:9007199254740993", "currency=s:USD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // OnlyEvent expects exactly one event, so those of earlier rows have to go first.
        EventAnalyticsSdk::ClearLogged();
        c.send();
        EXPECT_EQ(OnlyEvent(), c.parameters);
    }
}

TEST_F(AdImpressionEventTest, ALargeValueKeepsItsMagnitudeAsADouble) {
    AdImpressionEvent::Send("u", "f", 123456789012345, AdImpressionEvent::ValueKind::Double);
    auto logged = EventAnalyticsSdk::Logged();
    ASSERT_EQ(logged.size(), 1u);
    ASSERT_EQ(logged[0].parameters.size(), 6u);
    // Index 4 is the value, after platform, source, unit name and format. 123456789012345 is below
    // 2^53, so a double holds it exactly and an exact comparison is right.
    EXPECT_EQ(std::get<double>(logged[0].parameters[4].value), 123456789012345.0);
}

TEST_F(AdImpressionEventTest, RevenueIsSentWhateverTheCallerState) {
    // Set before the caller exists, so that its check fails and firebaseInitialized stays false.
    // The revenue event below must go out all the same.
    EventAnalyticsSdk::SetDependencyStatus(EventAnalyticsSdk::DependencyStatus::UnavailableMissing);
    auto* caller = engine::GameObject::Create("Analytics")->AddComponent<game::FirebaseCaller>();
    Frames(1);
    ASSERT_FALSE(caller->firebaseInitialized);
    AdImpressionEvent::SendBanner("unit-b", "Bottom", "Low", 42);
    EXPECT_EQ(OnlyEvent().size(), 6u);
}

}  // namespace
