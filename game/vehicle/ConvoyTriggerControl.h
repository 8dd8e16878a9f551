#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class GameObject;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;
class LevelScript;

// The volume of a convoy level that the player's vehicle must stay inside.
// Leaving it starts a rejoin countdown on the HUD (the scene's window the
// first time, FromSecondtime_Rejointime seconds after that); re-entering
// stops and resets it. The countdown running out, or leaving more than
// TotalRejoinChances times, fails the level with the left-the-convoy reason.
// Once the level has failed the volume watches no more.
class ConvoyTriggerControl : public engine::Component {
public:
    // The convoy level's script; empty: the level script on the current level.
    engine::Ref<game::LevelScript> Level17;
    engine::Ref<engine::GameObject> TriggerMesh;
    bool Delay = false;
    float Delay_time = 0;
    int TotalRejoinChances = 10000;
    float TotalRejoinTime = 10;  // s left to rejoin; the scene's value is the first window
    float FromSecondtime_Rejointime = 6;
    bool AllowTimer = false;
    float initialtime = 0;
    engine::Ref<engine::ParticleSystem> PosInConvoyInd;
    engine::Color NormalColor = engine::Color::White();
    engine::Color LeftColor{0.9f, 0.25f, 0.2f, 1};
    engine::Ref<engine::GameObject> ArrowInd;
    engine::Event OnTriggerExitWithPlayer;
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    int leftCounter = 0;

    void RaiseTriggerExitWithPlayer() { OnTriggerExitWithPlayer.Invoke(); }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void FailLevel();
    void SetMarkerColour(const engine::Color& c);
    void ShowRejoinPanel(bool shown);
};

}  // namespace game
