/*
 * Sends named gameplay and advert events to the event-analytics SDK once its dependency check has
 * succeeded. Awake starts the check, its callback runs OnDependencies, and Initialise then raises
 * firebaseInitialized, the flag the senders test before logging. Events sent earlier are dropped,
 * not queued. Level and route events also pass through SendChecked, which refuses unknown modes
 * and states, while the SendEvent methods first refresh the shared selectedModes from
 * StaticVariables.
 */
#include "game/services/analytics/FirebaseCaller.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/state/StaticVariables.h"

namespace game {
namespace {
using Sdk = sdk::EventAnalyticsSdk;

// Reads as empty once that component is destroyed.
engine::Ref<FirebaseCaller> g_instance;

// A mode is known if FindMode has an entry for its number; this catches integers cast to Modes
// that match no entry.
bool IsMode(Modes m) {
    return FindMode(static_cast<int>(m)) != nullptr;
}
}  // namespace

// Shared by all instances. Career stands until SetMode first finds a known mode id.
Modes FirebaseCaller::selectedModes = Modes::Career;

// Returns null for a number cast to the enum that matches no case, which SendChecked uses as its
// validity test. With no default case, compilers can warn when a new enumerator is left out.
const char* LevelProgressionName(LevelProgressionMy p) {
    switch (p) {
        case LevelProgressionMy::Start:
            return "Start";
        case LevelProgressionMy::Complete:
            return "Complete";
        case LevelProgressionMy::Fail:
            return "Fail";
    }
    return nullptr;
}

FirebaseCaller* FirebaseCaller::Instance() {
    return g_instance.Get();
}

void FirebaseCaller::Awake() {
    // Keeps the object across scene loads, so the flag raised by the check stays valid and the
    // check need not be repeated for each scene.
    engine::DontDestroyOnLoad(gameObject());
    // The first living instance stays the shared one. A later one does not replace it but still
    // runs its own dependency check below.
    if (!g_instance) g_instance = this;
    // The callback holds this reference and not a raw this pointer, since the component may be
    // destroyed before the check answers.
    engine::Ref<FirebaseCaller> self(this);
    Sdk::CheckAndFixDependencies([self](Sdk::DependencyStatus status) {
        // The caller may have gone while the check ran.
        if (FirebaseCaller* me = self.Get()) me->OnDependencies(status);
    });
}

// With a status other than Available, Initialise is not run, so the flag is not raised and this
// instance goes on dropping events.
void FirebaseCaller::OnDependencies(Sdk::DependencyStatus status) {
    dependencyStatus = status;
    if (status == Sdk::DependencyStatus::Available) {
        Initialise();
        return;
    }
    engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                       Sdk::DependencyStatusName(status));
}

void FirebaseCaller::Initialise() {
    engine::Log::Info("Enabling data collection.");
    Sdk::SetCollectionEnabled(true);
    engine::Log::Info("Set user properties.");
    Sdk::SetUserProperty("sign_up_method", "Google");
    // Raised after collection is enabled and the user property is set, so events let through by
    // the flag are sent with both in place.
    firebaseInitialized = true;
    // Creates the service's default application object up front.
    Sdk::DefaultInstance();
}

// ---- names ----------------------------------------------------------------

std::string FirebaseCaller::LevelEventName(Modes mode, int levelid, LevelProgressionMy state) {
    // The name is built before SendChecked validates it, so an unknown state must be tolerated
    // here: building a std::string from null is undefined, hence the empty fallback. Level 5 at
    // Start ends in "_Level_5_Start".
    const char* stateName = LevelProgressionName(state);
    return std::string("Mode_") + ModesName(mode) + "_Level_" + std::to_string(levelid) + "_" +
           (stateName ? stateName : "");
}

std::string FirebaseCaller::RouteEventName(Modes mode, int route, LevelProgressionMy state) {
    // Same null fallback as for levels; only the "_Route_" part keeps route 5 apart from level 5
    // of the same mode.
    const char* stateName = LevelProgressionName(state);
    return std::string("Mode_") + ModesName(mode) + "_Route_" + std::to_string(route) + "_" +
           (stateName ? stateName : "");
}

std::string FirebaseCaller::RewardedEventName(const std::string& title, RewardAdType adType,
                                              const std::string& status) {
    // Title "Ads" and status "Shown" give "Ads_", the reward type's name, then "_Shown". An empty
    // title leaves a leading underscore.
    return title + "_" + RewardAdTypeName(adType) + "_" + status;
}

// ---- events ---------------------------------------------------------------

void FirebaseCaller::Event(const std::string& name) {
    // Logged before the readiness test, so a dropped event still leaves a trace: a line starting
    // with "False" was not sent.
    engine::Log::Debug(std::string(firebaseInitialized ? "True" : "False") + " " + name);
    if (!firebaseInitialized) return;
    Sdk::LogEvent(name);
}

void FirebaseCaller::Event(const std::string& name, const std::string& parameterName,
                           const std::string& parameterValue) {
    // Unlike the overload with only a name, a drop here leaves no log line.
    if (!firebaseInitialized) return;
    Sdk::LogEvent(name, parameterName, parameterValue);
}

void FirebaseCaller::SendChecked(Modes mode, LevelProgressionMy state, const std::string& name) {
    // Tested first, so nothing is warned about before initialisation, even for a bad mode or
    // state.
    if (!firebaseInitialized) return;
    // An unknown mode would go out under a made-up name.
    if (!IsMode(mode) || !LevelProgressionName(state)) {
        // Reports the raw numbers, because an unknown value has no name to print.
        engine::Log::Warning("analytics event refused: mode " +
                             std::to_string(static_cast<int>(mode)) + ", state " +
                             std::to_string(static_cast<int>(state)) + " is not a known value");
        return;
    }
    Sdk::LogEvent(name);
}

void FirebaseCaller::Event(Modes modeName, int levelid, LevelProgressionMy levelState) {
    SendChecked(modeName, levelState, LevelEventName(modeName, levelid, levelState));
}

// Here levelid is a route number; it differs from the level overload only in the name built.
void FirebaseCaller::EventOpenWorld(Modes modeName, int levelid, LevelProgressionMy levelState) {
    SendChecked(modeName, levelState, RouteEventName(modeName, levelid, levelState));
}

void FirebaseCaller::Rewarded(RewardAdType adType, const char* status) {
    // These three fields are updated before the readiness test, so they describe the last rewarded
    // event asked for, which may not have been sent.
    adTypeName = RewardAdTypeName(adType);
    adStatus = status;
    newEvent = RewardedEventName(titleName, adType, adStatus);
    if (!firebaseInitialized) return;
    Sdk::LogEvent(newEvent);
    // Reached only after the event has been logged to the SDK, so this line, unlike the one in
    // Event, confirms that it was passed on.
    if (ShowDebugLogs) engine::Log::Info(newEvent);
}

void FirebaseCaller::Event_Rewarded_AdNotReady(RewardAdType adType) {
    Rewarded(adType, "AdNotReady");
}
void FirebaseCaller::Event_Rewarded_Shown(RewardAdType adType) {
    Rewarded(adType, "Shown");
}
void FirebaseCaller::Event_Rewarded_Awarded(RewardAdType adType) {
    Rewarded(adType, "Awarded");
}

// ---- level events ---------------------------------------------------------

void FirebaseCaller::SetMode() {
    // An id that FindMode does not know leaves the previous mode selected, so the next level event
    // is reported under that mode and is not refused.
    if (const ModeInfo* mode = FindMode(StaticVariables::ModeID)) selectedModes = mode->mode;
}

// The mode is refreshed right before sending, so callers need only keep ModeID and
// levelID_analytics current; the fail and complete variants work the same way.
void FirebaseCaller::SendEvent_Start() {
    SetMode();
    Event(selectedModes, StaticVariables::levelID_analytics, LevelProgressionMy::Start);
}
void FirebaseCaller::SendEvent_Fail() {
    SetMode();
    Event(selectedModes, StaticVariables::levelID_analytics, LevelProgressionMy::Fail);
}
void FirebaseCaller::SendEvent_Complete() {
    SetMode();
    Event(selectedModes, StaticVariables::levelID_analytics, LevelProgressionMy::Complete);
}

}  // namespace game

using game::FirebaseCaller;

KERBSIDE_COMPONENT(FirebaseCaller, "FirebaseCaller") {
    // titleName is set per scene object and becomes the first part of rewarded event names, so
    // changing it there changes the names that reports must look for.
    type.Field("ShowDebugLogs", &FirebaseCaller::ShowDebugLogs)
        .Field("titleName", &FirebaseCaller::titleName)
        .Op("SetMode", &FirebaseCaller::SetMode)
        .Op("SendEvent_Start", &FirebaseCaller::SendEvent_Start)
        .Op("SendEvent_Fail", &FirebaseCaller::SendEvent_Fail)
        .Op("SendEvent_Complete", &FirebaseCaller::SendEvent_Complete);
}
