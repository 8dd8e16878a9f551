#pragma once
#include <vector>

#include "engine/object/Ref.h"
#include "game/levels/CareerLevelScript.h"
#include "game/levels/RaceCourse.h"

namespace game {

class EngineStarter;
class VehicleTrigger;
class WheelsRotation;

// A Career race against computer-driven opponents: no stops and no traffic.
// Starting the engine starts a countdown; at its end each opponent sets off
// along its waypoint path at a lap time drawn between RaceLapTime_Min and
// RaceLapTime_Max. The check points show one at a time (the vehicle's
// contact handler reveals the next), the finish after the last. Reaching
// the finish with every check point wins; an opponent finishing first, or a
// finish with one missing, loses the race.
class RaceLevel : public CareerLevelScript, public RaceCourse {
public:
    engine::Ref<game::EngineStarter> EngineStarter;
    // A group of opponent vehicles of which one child is active.
    engine::Ref<engine::GameObject> Opponent_A;
    std::vector<engine::Ref<game::WheelsRotation>> AllAITires;
    float RaceLapTime_Min = 100, RaceLapTime_Max = 120;
    float CountDownTimertime = 3;
    engine::Ref<engine::GameObject> CheckPointsParent;  // the check points, in order
    engine::Ref<engine::GameObject> FinishParking, HappyPassengers;
    engine::Ref<engine::GameObject> Opponent_A_EngineSmoke;  // run-time
    float currentRaceLaptime = 0;                            // run-time
    bool RaceWon = false;                                    // run-time

    ~RaceLevel() override = 0;

    void OnEngineStart();
    void OnRaceCountDownTimerComplete();
    void TriggerTireRotation();
    void OnLevelComplete() override;
    void OnLevelFail() override;
    void CompleteTrigger() override;

    engine::GameObject* RaceOpponent() override { return Opponent_A.Get(); }
    engine::GameObject* RaceFinish() override { return FinishParking.Get(); }
    engine::GameObject* RaceCheckPoints() override { return CheckPointsParent.Get(); }

protected:
    explicit RaceLevel(LevelRow row);

    void OnCreated() override;
    void OnStarted() override;
    void OnIntroEnded() override;
    // A race has no path reset and no stops to place.
    void ResetPathsAfterStart() override {}
    void PlaceStops() override {}

    // ---- where the races differ
    // The opponent groups, in order (A, then B).
    virtual std::vector<engine::GameObject*> Opponents();
    // The script hands itself to the vehicle's contact handler.
    virtual void RegisterOn(VehicleTrigger& trigger) = 0;
    // The start smoke of each opponent, read when the intro ends.
    virtual void TakeEngineSmoke();
    virtual void ShowEngineSmoke();
    // Before the opponents set off.
    virtual void BeforeOpponentsSetOff() {}
    // What else goes when the race is won.
    virtual void ClearTheStart() {}

    // The active vehicle of an opponent group, and its start smoke.
    static engine::GameObject* ActiveOpponent(engine::GameObject* group);
    static engine::GameObject* EngineSmokeOf(engine::GameObject* group);
};

}  // namespace game
