#pragma once
#include <functional>
#include <string>

namespace game {

// Static analytics senders the screens and advert components call. Each forms
// a one-entry record (key, value) and hands it to the sink, if one is
// attached; no analytics service receives it. Every record is also written to
// the debug log. Main thread only.
class Data_Tarn {
public:
    // Record "Screen": screen.
    static void SendScreenName(const std::string& currentScene);
    // Logs "<adType> <status>"; record adType: status.
    static void SendImpressionName(const std::string& adType, const std::string& status);
    // Record name: "AdShow".
    static void SendImpressionName(const std::string& name);
    // Record "ButtonNames": buttonName.
    static void SendButtonName(const std::string& buttonName);
    // Start and complete key "Mode  <mode>" (two blanks), fail and skip
    // "Mode <mode>" (one blank); the value is the level number.
    static void SendStartEvent(int mode, int level);
    static void SendCompleteEvent(int mode, int level);
    static void SendFailEvent(int mode, int level);
    static void SendLevelSkipEvent(int mode, int level);
    // Key "Mode  <mode>" (two blanks); the value is the route number.
    static void SendOpenWorldRouteStartEvent(int mode, int route);
    static void SendOpenWorldRouteCompleteEvent(int mode, int route);
    // Record placeName: name (where something went wrong, and what).
    static void SendExcaptionName(const std::string& placeName, const std::string& name);
    // A record inside a record: key "Mode <name> <time>" holding the record
    // "CustomerPick": points. The sink gets the inner record as the text
    // "{CustomerPick: <points>}". `time` is in whole seconds.
    static void SendOpenWordEvent(const std::string& name, int time, int points);
    // Log lines only ("<coins> Coins Added", "<coins> Gold Added"); no record.
    static void CoinsAddition(int coins);
    static void GoldAddition(int coins);

    using Sink = std::function<void(const std::string& sender, const std::string& key,
                                    const std::string& value)>;
    // Receives every record formed from now on; an empty sink detaches.
    static void SetSink(Sink sink);
};

}  // namespace game
