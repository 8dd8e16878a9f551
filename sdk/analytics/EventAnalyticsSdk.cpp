/*
 * Records events, user properties and two flags in one process-wide state, and answers dependency
 * checks from a status that can be set. The short LogEvent forms pass on to the one taking a
 * vector, which writes the debug line and stores the event. The mutex is not recursive, so code
 * holding it must not call another method that locks.
 */
#include "sdk/analytics/EventAnalyticsSdk.h"

#include <atomic>
#include <charconv>
#include <mutex>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace sdk {
namespace {
using Status = EventAnalyticsSdk::DependencyStatus;

// The mutex guards every field but status, which is atomic and is read and set without it.
struct State {
    std::mutex mutex;
    std::vector<EventAnalyticsSdk::LoggedEvent> logged;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::atomic<Status> status{Status::Available};
    bool collection = false;
    bool appCreated = false;
};
State& S() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static State s;
    return s;
}

std::string ValueText(const EventAnalyticsSdk::Parameter& p) {
    if (const auto* text = std::get_if<std::string>(&p.value)) return *text;
    if (const auto* whole = std::get_if<std::int64_t>(&p.value)) return std::to_string(*whole);
    // Shortest text that reads back as the same double.
    char buffer[32];
    // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so
    // the buffer suffices and the error code is not checked. No terminator is written, hence the
    // end pointer.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(p.value)).ptr;
    return std::string(buffer, end);
}
}  // namespace

const char* EventAnalyticsSdk::DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case Status::Available:
            return "Available";
        case Status::UnavailableDisabled:
            return "UnavailableDisabled";
        case Status::UnavailableInvalid:
            return "UnavailableInvalid";
        case Status::UnavailableMissing:
            return "UnavailableMissing";
        case Status::UnavailablePermission:
            return "UnavailablePermission";
        case Status::UnavailableUpdating:
            return "UnavailableUpdating";
        case Status::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case Status::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators. Having no default case lets compilers warn
    // when a new one is not handled.
    return "UnavailableOther";
}

void EventAnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Read now rather than when the answer is delivered, so a status set in between affects only
    // later checks.
    Status status = S().status.load();
    // The answer comes later, through the main-thread queue, never inside this call.
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) {
        engine::Log::Error("analytics dependency check needs a running engine");
        return;
    }
    // `done` must hold a function: calling an empty std::function throws when the queued task
    // runs.
    e->executor().Post([done = std::move(done), status] { done(status); });
}

void EventAnalyticsSdk::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    // Only recorded: LogEvent does not consult it, so events are kept while it is false.
    S().collection = enabled;
}

void EventAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    engine::Log::Debug("analytics user property " + name + " = " + value);
    std::lock_guard lock(S().mutex);
    S().userProperties.emplace_back(name, value);
}

void EventAnalyticsSdk::LogEvent(const std::string& name) {
    LogEvent(name, std::vector<Parameter>{});
}

void EventAnalyticsSdk::LogEvent(const std::string& name, const std::string& parameter,
                                 const std::string& value) {
    LogEvent(name, std::vector<Parameter>{{parameter, value}});
}

void EventAnalyticsSdk::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
    std::string line = "analytics event " + name;
    // The line has to be built before the parameters are moved into the record below. An event
    // "level" with n = 3 reads "analytics event level n=3".
    for (const Parameter& p : parameters) line += " " + p.name + "=" + ValueText(p);
    engine::Log::Debug(line);
    std::lock_guard lock(S().mutex);
    S().logged.push_back({name, std::move(parameters)});
}

const EventAnalyticsSdk::App& EventAnalyticsSdk::DefaultInstance() {
    // The object lives until the program ends, so the reference stays valid after ClearLogged,
    // which resets just the flag.
    static const App app{"[DEFAULT]"};
    std::lock_guard lock(S().mutex);
    S().appCreated = true;
    return app;
}

std::vector<EventAnalyticsSdk::LoggedEvent> EventAnalyticsSdk::Logged() {
    std::lock_guard lock(S().mutex);
    // The copy is made under the lock, so the caller can walk it while other threads log.
    return S().logged;
}

bool EventAnalyticsSdk::CollectionEnabled() {
    std::lock_guard lock(S().mutex);
    return S().collection;
}

std::vector<std::pair<std::string, std::string>> EventAnalyticsSdk::UserProperties() {
    std::lock_guard lock(S().mutex);
    return S().userProperties;
}

bool EventAnalyticsSdk::DefaultInstanceCreated() {
    std::lock_guard lock(S().mutex);
    return S().appCreated;
}

void EventAnalyticsSdk::ClearLogged() {
    // The dependency status is left alone, so a test that changed it has to set it back itself.
    std::lock_guard lock(S().mutex);
    S().logged.clear();
    S().userProperties.clear();
    S().collection = false;
    S().appCreated = false;
}

void EventAnalyticsSdk::SetDependencyStatus(DependencyStatus status) {
    S().status = status;
}

void EventAnalyticsSdk::SetDependenciesAvailable(bool available) {
    SetDependencyStatus(available ? Status::Available : Status::UnavailableOther);
}

}  // namespace sdk
