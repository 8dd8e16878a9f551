#pragma once
#include <string>

#include "engine/object/Component.h"
#include "game/state/Modes.h"

namespace game {

enum class LevelProgressionMy : int { Start = 0, Complete = 1, Fail = 2 };
const char* LevelProgressionName(LevelProgressionMy p);

// The game's wrapper around the event-analytics service. It keeps itself
// across scene loads; until the service reports ready every event is dropped.
class FirebaseCaller : public engine::Component {
public:
    bool ShowDebugLogs = false;
    bool firebaseInitialized = false;

    static FirebaseCaller* Instance();
    static Modes selectedModes;

    void SetMode();
    void Event(Modes modeName, int levelid, LevelProgressionMy levelState);
    void SendEvent_Start();
    void SendEvent_Fail();
    void SendEvent_Complete();

    // "Mode_Career_Level_5_Complete"
    static std::string LevelEventName(Modes mode, int levelid, LevelProgressionMy state);

protected:
    void Awake() override;

private:
    void Initialise();
};

}  // namespace game
