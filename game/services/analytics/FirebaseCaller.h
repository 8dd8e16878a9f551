#pragma once
#include <string>

#include "engine/object/Component.h"
#include "game/services/analytics/RewardAdType.h"
#include "game/state/Modes.h"
#include "sdk/analytics/EventAnalyticsSdk.h"

namespace game {

enum class LevelProgressionMy : int { Start = 0, Complete = 1, Fail = 2 };
// "Start", "Complete", "Fail"; nullptr for a value outside the list.
const char* LevelProgressionName(LevelProgressionMy p);

// The game's wrapper around the event-analytics service. It keeps itself
// across scene loads. Until the service's dependency check reports ready,
// every event sent through it is dropped, not queued; after a failed check it
// stays that way for the run. Main thread only.
class FirebaseCaller : public engine::Component {
public:
    // Also write each rewarded-advert event name to the log (set in the scene).
    bool ShowDebugLogs = false;
    sdk::EventAnalyticsSdk::DependencyStatus dependencyStatus =
        sdk::EventAnalyticsSdk::DependencyStatus::UnavailableOther;
    bool firebaseInitialized = false;

    // First word of the rewarded-advert event names.
    std::string titleName = "Rewarded_Ad";
    // The last rewarded-advert event: its purpose name, status word and full
    // name. Kept even when the event itself was dropped.
    std::string adTypeName;
    std::string adStatus;
    std::string newEvent;

    // The first caller made; a later one never replaces it. Empty once that
    // object is gone.
    static FirebaseCaller* Instance();
    // The mode last taken from StaticVariables::ModeID by SetMode.
    static Modes selectedModes;

    // Logs "True"/"False" (the ready state) and the name, then sends the
    // event without parameters.
    void Event(const std::string& name);
    void Event(const std::string& name, const std::string& parameterName,
               const std::string& parameterValue);
    // "Mode_<mode>_Level_<levelid>_<state>". A mode or state outside its list
    // is refused with a warning rather than sent under a wrong name.
    void Event(Modes modeName, int levelid, LevelProgressionMy levelState);
    // "Mode_<mode>_Route_<number>_<state>"; refuses bad values like Event.
    void EventOpenWorld(Modes modeName, int levelid, LevelProgressionMy levelState);

    // "<titleName>_<purpose>_AdNotReady" / "_Shown" / "_Awarded".
    void Event_Rewarded_AdNotReady(RewardAdType adType);
    void Event_Rewarded_Shown(RewardAdType adType);
    void Event_Rewarded_Awarded(RewardAdType adType);

    // selectedModes = StaticVariables::ModeID when that is a mode (it has a row in the mode table);
    // any other value keeps the previous one.
    void SetMode();
    // SetMode, then the level event for StaticVariables::levelID_analytics.
    void SendEvent_Start();
    void SendEvent_Fail();
    void SendEvent_Complete();

    // "Mode_Career_Level_5_Complete"
    static std::string LevelEventName(Modes mode, int levelid, LevelProgressionMy state);
    // "Mode_OpenWorld_Route_3_Start"
    static std::string RouteEventName(Modes mode, int route, LevelProgressionMy state);
    // "Rewarded_Ad_FreeFuelFill_Shown"
    static std::string RewardedEventName(const std::string& title, RewardAdType adType,
                                         const std::string& status);

protected:
    void Awake() override;

private:
    void OnDependencies(sdk::EventAnalyticsSdk::DependencyStatus status);
    void Initialise();
    void SendChecked(Modes mode, LevelProgressionMy state, const std::string& name);
    void Rewarded(RewardAdType adType, const char* status);
};

}  // namespace game
