#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

// Stand-in for the event-analytics service's client library. The local
// provider keeps what the game sends (tests read it back) and writes a debug
// line for each event; nothing leaves the machine. Safe to call from any
// thread; the dependency answer is delivered on the main thread.
class EventAnalyticsSdk {
public:
    // What the dependency check can answer, as the real client names them.
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    static const char* DependencyStatusName(DependencyStatus status);

    // One event parameter: text, a 64-bit integer or a double.
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t, double> value;
    };
    struct LoggedEvent {
        std::string name;
        std::vector<Parameter> parameters;
    };

    // The client's default application object; touching it creates it.
    struct App {
        std::string name;
    };

    // Asynchronous like the real service: `done` runs on the main thread in a
    // later frame, never inside this call. Without a running engine there is
    // no main thread to answer on: the check logs an error and never answers.
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
    static void SetCollectionEnabled(bool enabled);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter,
                         const std::string& value);
    // The parameters are kept in the order given.
    static void LogEvent(const std::string& name, std::vector<Parameter> parameters);
    static const App& DefaultInstance();

    // ---- local provider: what was sent, for tests and diagnostics
    static std::vector<LoggedEvent> Logged();
    static bool CollectionEnabled();
    // Every user property set, in order (a property set twice appears twice).
    static std::vector<std::pair<std::string, std::string>> UserProperties();
    static bool DefaultInstanceCreated();
    // Forgets everything recorded: events, user properties, the collection
    // switch and the default application.
    static void ClearLogged();
    // What the next dependency checks answer (Available unless changed).
    static void SetDependencyStatus(DependencyStatus status);
    // Available, or UnavailableOther when false.
    static void SetDependenciesAvailable(bool available);
};

}  // namespace sdk
