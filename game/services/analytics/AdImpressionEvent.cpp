/*
 * Builds the advert revenue event and logs it through the event-analytics SDK. The four
 * format-specific senders only choose the format text and the number type, then pass through Send,
 * so the parameter list is kept in one place.
 */
#include "game/services/analytics/AdImpressionEvent.h"

#include <vector>

#include "sdk/analytics/EventAnalyticsSdk.h"

namespace game {

void AdImpressionEvent::Send(const std::string& adUnitName, const std::string& adFormat,
                             std::int64_t value, ValueKind kind) {
    using Parameter = sdk::EventAnalyticsSdk::Parameter;
    // Starts as an integer and is switched to a double on request. The number is not rescaled:
    // 12500 goes out as 12500 or 12500.0, so callers must already use the unit they want reported.
    Parameter valueParameter{"value", value};
    if (kind == ValueKind::Double) valueParameter.value = static_cast<double>(value);
    // The platform, source and currency are fixed text, while the unit name and format go out as
    // given, even when empty.
    std::vector<Parameter> parameters{
        {"ad_platform", std::string("admob")},
        {"ad_source", std::string("admob")},
        {"ad_unit_name", adUnitName},
        {"ad_format", adFormat},
        std::move(valueParameter),
        {"currency", std::string("USD")},
    };
    sdk::EventAnalyticsSdk::LogEvent(kName, std::move(parameters));
}

void AdImpressionEvent::SendBanner(const std::string& bannerId, const std::string& bannerName,
                                   const std::string& priority, std::int64_t value) {
    // A bannerName of "Top" with priority "High" gives the format "Top_High"; an empty priority
    // still leaves the trailing underscore.
    Send(bannerId, bannerName + "_" + priority, value, ValueKind::Double);
}

void AdImpressionEvent::SendInterstitial(const std::string& interstitialId,
                                         const std::string& objectName, std::int64_t value) {
    Send(interstitialId, objectName, value, ValueKind::Double);
}

void AdImpressionEvent::SendRewarded(const std::string& rewardAdUnitId,
                                     const std::string& objectName, std::int64_t value) {
    Send(rewardAdUnitId, objectName, value, ValueKind::Double);
}

void AdImpressionEvent::SendAppOpen(const std::string& adUnitId, const std::string& priorityName,
                                    std::int64_t value) {
    // The one sender that keeps the integer type, so app-open values arrive with a different
    // parameter type from the other formats.
    Send(adUnitId, "AppOpen_" + priorityName, value, ValueKind::Integer);
}

}  // namespace game
