#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}
namespace packages {
class VehicleCamera;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// The engine-start moment of a level (sound, smoke, controls, the camera
// pulling in) and the horn.
//
// The camera pull-in runs on `t`, which starts at 0 and is never reset: only
// the first pull-in of a level is gradual, a later one ends on its first
// frame.
class EngineStarter : public engine::Component {
public:
    // Fired once the engine runs; level scripts listen to it.
    engine::Event OnEngineStartEvent;

    // ---- taken from the registry when first run
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentVehicle;

    // ---- set in the scene
    engine::Ref<packages::VehicleCamera> VehicleCam;  // its follow distance is animated
    float ActualDist = 0;                             // the camera's normal follow distance
    float DistOffset = 0;                             // how much farther the camera starts
    float TimetoLerp = 1;                             // seconds of the pull-in
    engine::Ref<engine::AudioSource> EngineStartAS;
    engine::AudioClip EngineStartSFX;
    engine::Ref<engine::AudioSource> HornSFX;

    // ---- runtime
    bool AllowDistanceLerp = false;
    float currentDist = 0, initialDist = 0, finalDist = 0, t = 0;
    engine::Ref<engine::GameObject> CurrentStartSmoke;  // the vehicle's start smoke

    // Sound and smoke, the vehicle handed to the player, controls shown, the
    // camera pull-in, then OnEngineStartEvent.
    void OnEngineStart();
    // The camera pull-in alone, without starting the engine.
    void TriggeCamLerp();
    // Remembers the camera's follow distance as the normal one and moves the
    // camera DistOffset farther out, where the pull-in starts.
    void SetInitialDistValues();
    void OnHornPressed_Down();
    void OnHornPressed_Up();

protected:
    void Start() override;
    void Update() override;

private:
    void FetchReferences();
    void SetFollowDistance(float d);
    float FollowDistance() const;
    bool EngineStartOffered() const;
    bool fetched_ = false;
};

}  // namespace game
