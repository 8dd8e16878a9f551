#pragma once
#include <string>
#include <vector>

namespace sdk {

// Stand-in for the progression-analytics service: start, fail and complete
// of a progression string. The local provider keeps the events in memory and
// writes a debug line for each; nothing leaves the machine. Safe to call from
// any thread.
class ProgressionAnalyticsSdk {
public:
    enum class Status { Start, Fail, Complete };
    struct Progression {
        Status status;
        std::string text;
    };

    static void Initialize();
    static bool Initialized();
    static void NewProgressionEvent(Status status, const std::string& progression);

    // ---- local provider: what was sent, for tests and diagnostics
    static std::vector<Progression> Logged();
    // Forgets the events and the initialisation.
    static void ClearLogged();
    static const char* StatusName(Status s);
};

}  // namespace sdk
