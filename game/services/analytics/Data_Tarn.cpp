#include "game/services/analytics/Data_Tarn.h"

#include "engine/core/Log.h"

namespace game {
namespace {
Data_Tarn::Sink& TheSink() {
    static Data_Tarn::Sink sink;
    return sink;
}

void Form(const char* sender, const std::string& key, const std::string& value) {
    engine::Log::Debug(std::string(sender) + " {" + key + ": " + value + "}");
    if (TheSink()) TheSink()(sender, key, value);
}
}  // namespace

void Data_Tarn::SetSink(Sink sink) {
    TheSink() = std::move(sink);
}

// Start and complete use two blanks after "Mode", fail and skip one: the
// record keys are kept exactly as earlier builds formed them.
void Data_Tarn::SendStartEvent(int mode, int level) {
    Form("SendStartEvent", "Mode  " + std::to_string(mode), std::to_string(level));
}
void Data_Tarn::SendCompleteEvent(int mode, int level) {
    Form("SendCompleteEvent", "Mode  " + std::to_string(mode), std::to_string(level));
}
void Data_Tarn::SendFailEvent(int mode, int level) {
    Form("SendFailEvent", "Mode " + std::to_string(mode), std::to_string(level));
}
void Data_Tarn::SendLevelSkipEvent(int mode, int level) {
    Form("SendLevelSkipEvent", "Mode " + std::to_string(mode), std::to_string(level));
}
void Data_Tarn::SendScreenName(const std::string& screen) {
    Form("SendScreenName", "Screen", screen);
}

}  // namespace game
