/*
 * Turns game happenings into key and value text, logs them and passes them to a single replaceable
 * sink. Senders go through Form, which logs and then calls Hand; the two-argument
 * SendImpressionName writes its own log line and calls Hand directly. CoinsAddition and
 * GoldAddition stop at the log. Without a sink, the log line is all that remains of a record,
 * since nothing is stored for later.
 */
#include "game/services/analytics/Data_Tarn.h"

#include "engine/core/Log.h"

namespace game {
namespace {
// A function-local static is built on first use, so a sink can be set or a record sent even while
// other static objects are still being initialised.
Data_Tarn::Sink& TheSink() {
    static Data_Tarn::Sink sink;
    return sink;
}

void Hand(const char* sender, const std::string& key, const std::string& value) {
    // The test is needed because calling an empty std::function throws.
    if (TheSink()) TheSink()(sender, key, value);
}

// Logs before handing over, so the record is already in the log if the sink throws. A screen
// called Garage logs as "SendScreenName {Screen: Garage}".
void Form(const char* sender, const std::string& key, const std::string& value) {
    engine::Log::Debug(std::string(sender) + " {" + key + ": " + value + "}");
    Hand(sender, key, value);
}

// Appends the number with no separator, so the blanks must be part of the prefix: "Mode " and 2
// give "Mode 2".
std::string ModeKey(const char* prefix, int mode) {
    return prefix + std::to_string(mode);
}
}  // namespace

void Data_Tarn::SetSink(Sink sink) {
    // Replaces the earlier sink, so only one receiver is attached at a time; records sent before
    // this call are not replayed.
    TheSink() = std::move(sink);
}

void Data_Tarn::SendScreenName(const std::string& currentScene) {
    Form("SendScreenName", "Screen", currentScene);
}

void Data_Tarn::SendImpressionName(const std::string& adType, const std::string& status) {
    // This line is the advert components' trace of what they requested and showed.
    engine::Log::Debug(adType + " " + status);
    // Goes past Form because the line above has already logged the record in its own format; Form
    // would log it a second time.
    Hand("SendImpressionName", adType, status);
}

void Data_Tarn::SendImpressionName(const std::string& name) {
    // Here the name is the key and the status is fixed, whereas screen and button records have a
    // fixed key and the name as value.
    Form("SendImpressionName", name, "AdShow");
}

void Data_Tarn::SendButtonName(const std::string& buttonName) {
    Form("SendButtonName", "ButtonNames", buttonName);
}

// Start and complete use two blanks after "Mode", fail and skip one: the
// record keys are kept exactly as earlier builds formed them.
void Data_Tarn::SendStartEvent(int mode, int level) {
    Form("SendStartEvent", ModeKey("Mode  ", mode), std::to_string(level));
}
void Data_Tarn::SendCompleteEvent(int mode, int level) {
    Form("SendCompleteEvent", ModeKey("Mode  ", mode), std::to_string(level));
}
// For mode 2 this key has one blank and the start key two, so a sink that groups by exact key sees
// the start and the failure of a level under different keys.
void Data_Tarn::SendFailEvent(int mode, int level) {
    Form("SendFailEvent", ModeKey("Mode ", mode), std::to_string(level));
}
void Data_Tarn::SendLevelSkipEvent(int mode, int level) {
    Form("SendLevelSkipEvent", ModeKey("Mode ", mode), std::to_string(level));
}

void Data_Tarn::SendOpenWorldRouteStartEvent(int mode, int route) {
    Form("SendOpenWorldRouteStartEvent", ModeKey("Mode  ", mode), std::to_string(route));
}
void Data_Tarn::SendOpenWorldRouteCompleteEvent(int mode, int route) {
    Form("SendOpenWorldRouteCompleteEvent", ModeKey("Mode  ", mode), std::to_string(route));
}

void Data_Tarn::SendExcaptionName(const std::string& placeName, const std::string& name) {
    Form("SendExcaptionName", placeName, name);
}

void Data_Tarn::SendOpenWordEvent(const std::string& name, int time, int points) {
    // Name "City", time 90 and points 3 give the key "Mode City 90" and the value "{CustomerPick:
    // 3}". The inner braces are plain text, so a sink that wants the points must parse them out.
    Form("SendOpenWordEvent", "Mode " + name + " " + std::to_string(time),
         "{CustomerPick: " + std::to_string(points) + "}");
}

void Data_Tarn::CoinsAddition(int coins) {
    engine::Log::Debug(std::to_string(coins) + " Coins Added");
}

void Data_Tarn::GoldAddition(int coins) {
    engine::Log::Debug(std::to_string(coins) + " Gold Added");
}

}  // namespace game
