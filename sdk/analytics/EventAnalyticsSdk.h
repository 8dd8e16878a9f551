#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

// Stand-in for the event-analytics service's client library. The local
// provider keeps what the game logs (tests read it) and writes a debug line;
// nothing leaves the machine.
class EventAnalyticsSdk {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<std::pair<std::string, std::string>> parameters;
    };

    // Asynchronous like the real service: `done` runs on the main thread in a
    // later frame, never inside this call.
    static void CheckAndFixDependencies(std::function<void(bool available)> done);
    static void SetCollectionEnabled(bool enabled);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value);

    // ---- local provider
    static std::vector<LoggedEvent> Logged();
    static void ClearLogged();
    // Makes the dependency check report "unavailable" (tests of the failure path).
    static void SetDependenciesAvailable(bool available);
};

}  // namespace sdk
