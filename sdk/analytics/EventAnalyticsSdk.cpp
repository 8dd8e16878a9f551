#include "sdk/analytics/EventAnalyticsSdk.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace sdk {
namespace {
struct State {
    std::mutex mutex;
    std::vector<EventAnalyticsSdk::LoggedEvent> logged;
    std::atomic<bool> available{true};
    bool collection = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void EventAnalyticsSdk::CheckAndFixDependencies(std::function<void(bool)> done) {
    bool available = S().available.load();
    // The answer comes later, through the main-thread queue, never inside this call.
    engine::Engine* e = engine::Engine::CurrentOrNull();
    if (!e) {
        engine::Log::Error("analytics dependency check needs a running engine");
        return;
    }
    e->executor().Post([done = std::move(done), available] { done(available); });
}

void EventAnalyticsSdk::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().collection = enabled;
}

void EventAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    engine::Log::Debug("analytics user property " + name + " = " + value);
}

void EventAnalyticsSdk::LogEvent(const std::string& name) {
    engine::Log::Debug("analytics event " + name);
    std::lock_guard lock(S().mutex);
    S().logged.push_back({name, {}});
}

void EventAnalyticsSdk::LogEvent(const std::string& name, const std::string& parameter,
                                 const std::string& value) {
    engine::Log::Debug("analytics event " + name + " " + parameter + "=" + value);
    std::lock_guard lock(S().mutex);
    S().logged.push_back({name, {{parameter, value}}});
}

std::vector<EventAnalyticsSdk::LoggedEvent> EventAnalyticsSdk::Logged() {
    std::lock_guard lock(S().mutex);
    return S().logged;
}

void EventAnalyticsSdk::ClearLogged() {
    std::lock_guard lock(S().mutex);
    S().logged.clear();
}

void EventAnalyticsSdk::SetDependenciesAvailable(bool available) {
    S().available = available;
}

}  // namespace sdk
