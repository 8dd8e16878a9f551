#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/gameplay/GameManager.h"
#include "support/GameFixture.h"

namespace game {
class StopController;
class AINavMove;
}  // namespace game

namespace testing_support {

// The passenger tests' own scene (tests/data/passengers/StopScene.json): the
// real stop rig, vehicle templates and passenger figures on a flat ground,
// stepped at the physics rate (one fixed step a frame).
class StopSceneFixture : public GameFixture {
protected:
    static constexpr float kStep = 0.02f;
    // The scene's levels, by LevelID: each only makes passengers.
    enum TestLevel {
        kTwoPassengers = 0,  // kinds 0 and 3, the first with its prop
        kThreePassengers,    // kinds 1, 4, 9
        kFivePassengers,     // kinds 0 to 4
        kRandomKinds,        // six different kinds at random
        kRepeatedKinds,      // kind 2 three times
        kWaitingHidden,      // two that wait hidden until shown
        kKidAndAdult,        // a schoolboy, then an office worker
        kNoPassengers,
    };

    // Builds the scene for the given choice; LevelID picks a test level.
    void LoadStopScene(int mode, int level, int vehicle);
    game::StopController& stop();
    game::GameManager& gm();
    engine::GameObject* vehicle();
    std::vector<game::AINavMove*> passengers();
    // The walking surfaces round both stops, built now instead of 5 s in.
    void BuildWalkways();
    // Game seconds since the scene was built.
    double Now() const;
    void Step(int frames = 1);
    void StepFor(float seconds);
    // Steps until `done` holds; false when `maxSeconds` ran out first.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);
    // Drives the vehicle with its own inputs until it sets off the pick-up trigger.
    bool DriveIntoPickUp();
    // Takes the stop through a whole pick-up, from the trigger to the vehicle handed back.
    bool RunPickUp(float maxSeconds = 60);
    // Moves the vehicle into the drop trigger (the drop stop is far down the
    // road) and steps until the drop starts: it started in the last frame.
    void TeleportIntoDrop();
    static engine::GameObject* Find(const std::string& path);

private:
    double start_ = 0;
};

}  // namespace testing_support
