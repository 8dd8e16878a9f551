#pragma once
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/levels/LevelRow.h"
#include "game/levels/LevelSettings.h"

namespace engine {
class GameObject;
}

namespace game {

class AnimCamContoller;
class FuelController;
class GameManager;
class LevelPassengerActivator;
class ReferenceManager;
class StopController;
class UIController;

// The sequence every level script runs, written once:
//
//   creation (the orchestrator switches the level on, the vehicle exists):
//     references, vehicle to the start pose (held until the engine starts),
//     skip listener, intro on, cash reward, traffic (if the row says so),
//     fail listener (if the row has a reason), check-point count (if it has
//     check points), allowed hits (if it counts hits), then the script's own
//     OnCreated;
//   start (before the level's first frame):
//     path reset one second later, stop poses, stop listeners, held
//     triggers, the script's own OnStarted, countdown;
//   intro end: level passengers, held pick-up trigger back (a vehicle held
//     with its engine running handed over), skip button off,
//     objective panel, traffic (if the row says so), the script's OnIntroEnded;
//   pick-up: path from the pick-up to the drop (and the check points after
//     it), next objective;
//   drop or template trigger: one of the three completion patterns (a drop
//     with a check point missing fails instead);
//   fail cut-scene end: the vehicle stops and the row's fail panel shows.
//
// A family (Career, classic, ...) says where its settings live and how its
// path reset and skip differ; a script passes its row of the family table
// and overrides only what its mechanic adds.
class LevelScript : public engine::Component {
public:
    // ---- taken from the registry by GetReferences, never changed afterwards
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::FuelController> FuelController;
    engine::Ref<game::StopController> StopController;
    engine::Ref<engine::GameObject> CurrentVehicle;
    // The passenger set-up on the level object (rows whose passengers wait for the intro).
    engine::Ref<game::LevelPassengerActivator> LevelPassengerActivator;

    // ---- template data of the celebration
    float LevelCompAnimLifeTime = 5;
    engine::Vector3 rotateDegreesPerSecond{0, 40, 0};
    // ---- template data of check-point levels
    int totalCheckPoints = 0;
    engine::Ref<engine::GameObject> AfterPickUpCheckPoinInd;  // shown after the pick-up
    // ---- template data of hit-counter levels
    int totalHitsAllowed = 0;  // the hit that reaches it fails the level
    // ---- template data of rows with seated passengers
    // Which of the catalogue's passengers sit in the vehicle (empty: drawn at random).
    std::vector<int> ActivePassegnersIndexes;
    engine::AnimatorController PanicAnim, PanicAnim2;  // the first two seated ones

    void GetReferences();
    virtual void OnStartAnimComplete();
    void OnAnimSkipPressed();
    virtual void OnPickUpComplete();
    virtual void OnLevelComplete();
    virtual void OnLevelFail();
    virtual void CompleteTrigger();
    virtual void OnCompleteAnimFinish();
    virtual void TriggerLevelComplete();

    const LevelRow& Row() const { return row_; }
    // The creation step found everything the level needs and the level runs.
    bool running() const { return running_; }
    // The settings the level runs on; null (with an error in the log) when
    // the template has none.
    virtual const LevelSettings* Settings() = 0;

    // The cut-scene rigs the sequence drives (null when missing).
    AnimCamContoller* IntroAnimation();
    AnimCamContoller* FailAnimation() const;
    AnimCamContoller* CompletionAnimation() const;

protected:
    explicit LevelScript(const LevelRow& row) : row_(row) {}

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // ---- where a family differs
    // Start step 1: the path reset one second after the start.
    virtual void ResetPathsAfterStart() = 0;
    // Start step 2: the stop controller's stops to this level's poses.
    virtual void PlaceStops() = 0;
    // A skip raises the intro's before-disabling event itself, ahead of the
    // one its switching off raises.
    virtual bool RaisesBeforeDisablingOnSkip() const = 0;

    // ---- what a mechanic adds (nothing by default)
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnIntroEnded() {}
    // The finish routine's display (shown at the finish trigger) and its
    // animation (shown half a second later).
    virtual engine::GameObject* FinishDisplay() { return nullptr; }
    virtual engine::GameObject* FinishAnimation() { return nullptr; }

    // ---- pieces scripts reuse
    void StartTraffic();
    void ShowObjective(const std::string& text);
    void EarnCompletionRewards();
    engine::Routine LevelFinishCoRoutine();
    engine::Routine ShowLevelCompletePanel();

private:
    void CreationStep();
    // The engine is off at the start: the vehicle waits, held, for the
    // engine starter to hand it over.
    void HoldUntilTheEngineStarts();
    void StartStep();
    // Seated-passenger rows: the vehicle loaded and running, no pick-up.
    void SeatPassengersAndRunTheEngine();
    void SetUpHitCounter();
    void PlainCompletion();
    void CelebrationCompletion();
    std::string CompleteText();

    LevelRow row_;
    bool running_ = false;  // creation found everything the level needs
};

}  // namespace game
