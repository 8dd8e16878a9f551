#pragma once
#include "support/LevelFixture.h"

namespace game {
class FuelController;
}

namespace testing_support {

// The gameplay scene of LevelFixture as the lead wires the vehicle systems
// into it: the fuel system (vehicle/FuelController) under the HUD and in the
// registry, a petrol pump (furniture/FuelPump) as "PetrolPumps/Pump0" with
// its trigger as the orchestrator's first fuel trigger, and the HUD panels
// the road furniture switches (check point ahead, camera snapshot, convoy
// rejoin with its timer text).
class VehicleSystemsFixture : public LevelFixture {
protected:
    void SetUp() override;

    // Career level 1 with its engine started, the intro skipped and the objective
    // confirmed: the player drives with the controls shown.
    void StartDriving();
    // Puts the player's bus heading +z with its front bumper `gap` metres short
    // of `point`, rolling forwards at `speed` m/s.
    void DriveBusAt(const engine::Vector3& point, float speed, float gap = 0.5f);
    // Puts the bus (heading +z) with its origin at `point`, at rest.
    void PlaceBus(const engine::Vector3& point);
    // A copy of a game template, live in the scene, at `position` (under a parent there).
    engine::GameObject* Place(const std::string& templateName, const engine::Vector3& position);
    game::FuelController* Fuel();
    engine::GameObject* Pump();
    // Frames of one physics step each, so a count of steps is a count of frames.
    void Steps(int n) { eng().RunFrames(n, 0.02f); }
    void StepSeconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }
    // Where the pump stands, facing +z.
    static constexpr float kPumpX = 40, kPumpZ = -30;
};

}  // namespace testing_support
