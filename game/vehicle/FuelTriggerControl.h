#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class FuelController;

// The trigger volume at a petrol pump. When the player's vehicle drives in it
// hands the pump's park poses and filling animation to the fuel controller,
// fades, and raises OnTriggerWithPlayer; then it switches itself off until
// ReEnableTrigger (one visit per activation).
//
// A pump is a template and cannot name the scene's fuel controller: when the
// scene binds nothing to OnTriggerWithPlayer, the event asks the registry's
// fuel controller for a refill (AskToTrigger_FuelFilling).
class FuelTriggerControl : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef TriggerMesh;  // the pump's marker
    bool Delay = false;
    float Delay_time = 0;
    ObjectRef BusParkPos;  // child VehicleID is where each vehicle type parks
    ObjectRef FuelFillingAnim;
    engine::Event OnTriggerWithPlayer;

    // ---- taken from the registry when first run
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::FuelController> FuelController;

    void ReEnableTrigger();
    void RaiseTriggerWithPlayer() { OnTriggerWithPlayer.Invoke(); }

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void FetchReferences();
};

}  // namespace game
