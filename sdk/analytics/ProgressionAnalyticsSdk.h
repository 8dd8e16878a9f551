#pragma once
#include <string>
#include <vector>

namespace sdk {

// Stand-in for the progression-analytics service: start, fail and complete
// of a progression string. The local provider keeps the events in memory.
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

    static std::vector<Progression> Logged();
    static void ClearLogged();
    static const char* StatusName(Status s);
};

}  // namespace sdk
