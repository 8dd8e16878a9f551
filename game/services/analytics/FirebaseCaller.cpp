#include "game/services/analytics/FirebaseCaller.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/state/StaticVariables.h"
#include "sdk/analytics/EventAnalyticsSdk.h"

namespace game {
namespace {
// Reads as empty once that component is destroyed.
engine::Ref<FirebaseCaller> g_instance;
}  // namespace

Modes FirebaseCaller::selectedModes = Modes::Career;

const char* LevelProgressionName(LevelProgressionMy p) {
    switch (p) {
        case LevelProgressionMy::Start:
            return "Start";
        case LevelProgressionMy::Complete:
            return "Complete";
        case LevelProgressionMy::Fail:
            return "Fail";
    }
    return "Start";
}

FirebaseCaller* FirebaseCaller::Instance() {
    return g_instance.Get();
}

void FirebaseCaller::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (!g_instance) g_instance = this;
    engine::Ref<FirebaseCaller> self(this);
    sdk::EventAnalyticsSdk::CheckAndFixDependencies([self](bool available) {
        FirebaseCaller* me = self.Get();
        if (!me) return;
        if (available)
            me->Initialise();
        else
            engine::Log::Error("Could not resolve all Firebase dependencies: UnavailableOther");
    });
}

void FirebaseCaller::Initialise() {
    engine::Log::Info("Enabling data collection.");
    sdk::EventAnalyticsSdk::SetCollectionEnabled(true);
    engine::Log::Info("Set user properties.");
    sdk::EventAnalyticsSdk::SetUserProperty("sign_up_method", "Google");
    firebaseInitialized = true;
}

void FirebaseCaller::SetMode() {
    int m = StaticVariables::ModeID;
    if (m >= 0 && m <= 4) selectedModes = static_cast<Modes>(m);
}

std::string FirebaseCaller::LevelEventName(Modes mode, int levelid, LevelProgressionMy state) {
    return std::string("Mode_") + ModesName(mode) + "_Level_" + std::to_string(levelid) + "_" +
           LevelProgressionName(state);
}

void FirebaseCaller::Event(Modes modeName, int levelid, LevelProgressionMy levelState) {
    if (!firebaseInitialized) return;
    sdk::EventAnalyticsSdk::LogEvent(LevelEventName(modeName, levelid, levelState));
}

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
    type.Field("ShowDebugLogs", &FirebaseCaller::ShowDebugLogs)
        .Op("SendEvent_Start", &FirebaseCaller::SendEvent_Start)
        .Op("SendEvent_Fail", &FirebaseCaller::SendEvent_Fail)
        .Op("SendEvent_Complete", &FirebaseCaller::SendEvent_Complete);
}
