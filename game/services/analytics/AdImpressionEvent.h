#pragma once
#include <cstdint>
#include <string>

namespace game {

// The advert revenue event "ad_impression", sent straight to the
// event-analytics service when the ads SDK reports a paid event. It does not
// wait for FirebaseCaller to be ready: revenue is reported whatever that
// state. Parameters, in order: ad_platform, ad_source, ad_unit_name,
// ad_format, value, currency ("USD" whatever the ads SDK reports).
class AdImpressionEvent {
public:
    static constexpr const char* kName = "ad_impression";

    // How "value" is sent: banners, interstitials and rewarded adverts send a
    // double of the same magnitude, app-open adverts the integer itself.
    enum class ValueKind { Double, Integer };

    static void Send(const std::string& adUnitName, const std::string& adFormat, std::int64_t value,
                     ValueKind kind);

    // Banner and rectangle banner: format "<bannerName>_<priority>".
    static void SendBanner(const std::string& bannerId, const std::string& bannerName,
                           const std::string& priority, std::int64_t value);
    // Interstitial and rewarded: format = the handler's object name; the unit
    // id may be empty when the handler has none.
    static void SendInterstitial(const std::string& interstitialId, const std::string& objectName,
                                 std::int64_t value);
    static void SendRewarded(const std::string& rewardAdUnitId, const std::string& objectName,
                             std::int64_t value);
    // App-open: format "AppOpen_<priority>" ("High", "Medium", "Low").
    static void SendAppOpen(const std::string& adUnitId, const std::string& priorityName,
                            std::int64_t value);
};

}  // namespace game
