#pragma once
#include <functional>
#include <string>

namespace game {

// Static analytics senders the screens call. Each forms a one-entry record
// (key, value); no service receives it unless a sink is attached. The record
// is also written to the debug log.
class Data_Tarn {
public:
    static void SendStartEvent(int mode, int level);
    static void SendCompleteEvent(int mode, int level);
    static void SendFailEvent(int mode, int level);
    static void SendLevelSkipEvent(int mode, int level);
    static void SendScreenName(const std::string& screen);

    using Sink = std::function<void(const std::string& sender, const std::string& key,
                                    const std::string& value)>;
    static void SetSink(Sink sink);
};

}  // namespace game
