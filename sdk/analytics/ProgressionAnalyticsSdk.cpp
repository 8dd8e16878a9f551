/*
 * Keeps progression events in memory in the order they are recorded, along with a flag saying
 * whether Initialize was called. One mutex guards both, and readers get copies. Recording does not
 * depend on the flag: events sent before Initialize are kept too.
 */
#include "sdk/analytics/ProgressionAnalyticsSdk.h"

#include <mutex>

#include "engine/core/Log.h"

namespace sdk {
namespace {
struct State {
    std::mutex mutex;
    bool initialized = false;
    std::vector<ProgressionAnalyticsSdk::Progression> logged;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

const char* ProgressionAnalyticsSdk::StatusName(Status s) {
    switch (s) {
        case Status::Start:
            return "Start";
        case Status::Fail:
            return "Fail";
        case Status::Complete:
            return "Complete";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

void ProgressionAnalyticsSdk::Initialize() {
    std::lock_guard lock(S().mutex);
    S().initialized = true;
}

bool ProgressionAnalyticsSdk::Initialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

void ProgressionAnalyticsSdk::NewProgressionEvent(Status status, const std::string& progression) {
    // Logged before the lock is taken, so other threads do not wait on the log.
    engine::Log::Debug(std::string("progression ") + StatusName(status) + " " + progression);
    std::lock_guard lock(S().mutex);
    S().logged.push_back({status, progression});
}

std::vector<ProgressionAnalyticsSdk::Progression> ProgressionAnalyticsSdk::Logged() {
    std::lock_guard lock(S().mutex);
    return S().logged;
}

void ProgressionAnalyticsSdk::ClearLogged() {
    std::lock_guard lock(S().mutex);
    S().logged.clear();
    // Initialized() is false again after this, until the next Initialize.
    S().initialized = false;
}

}  // namespace sdk
