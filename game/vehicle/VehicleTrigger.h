#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class AudioController;
class GameManager;
class ReferenceManager;
class UIController;

// The player's vehicle's contacts as game events: a hurdle it hits counts
// once (and at the level's limit fails the level through the fail
// cut-scene), a check point it drives through is collected, a coin pays its
// cash at once.
class VehicleTrigger : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::AudioController> AudioController;
    engine::Ref<engine::GameObject> LevelFailAnim;
    engine::Ref<engine::GameObject> CurrentPoliceAlertObject;
    engine::Ref<engine::GameObject> CurrentPoliceManCamTarget;
    // A hurdle hit is being handled: further hurdle contacts are ignored.
    bool once = false;
    // Police levels: the fail cut-scene turns to the policeman.
    bool IsPoliceManTriggerd = false;
    engine::Ref<engine::GameObject> CoinPick_Particle;
    // The race levels register themselves here (their scripts implement RaceCourse).
    engine::Ref<engine::Component> LevelCareer20, LevelCareer28;

    void ReEnableTrigger() { once = false; }
    void FailTrigger();
    void CheckForRaceA();
    void CheckForRaceB();

protected:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void HurdleHit(engine::GameObject& hurdle);
    void LevelLost(engine::GameObject& hurdle);
    void CheckPointTaken(engine::GameObject& checkPoint);
    void CoinTaken(engine::GameObject& coin);
    void CheckForRace(engine::Component* race);
};

}  // namespace game
