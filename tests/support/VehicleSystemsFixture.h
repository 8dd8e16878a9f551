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
// rejoin with its timer text), each unless the scene has it already.
//
// The tests drive in a yard of their own, a flat slab high above whatever
// city the scene holds, so nothing of the city stands in their way.
class VehicleSystemsFixture : public LevelFixture {
protected:
    void SetUp() override;

    // Career level 1 with its engine started, the intro skipped and the objective
    // confirmed: the player drives with the controls shown, in the yard.
    void StartDriving();
    // A point of the yard: `up` metres above its ground at (x, z).
    static engine::Vector3 Yard(float x, float z, float up = 0) { return {x, kYardY + up, z}; }
    // Puts the player's bus heading +z with its front bumper `gap` metres short
    // of `point` (on the yard), rolling forwards at `speed` m/s.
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
    // The yard's ground (400 m square round x = z = 0) and where its pump stands, facing +z.
    static constexpr float kYardY = 300;
    static constexpr float kPumpX = 40, kPumpZ = -30;

private:
    float restHeight_ = 0;  // of the bus's origin above the ground, on its springs
};

}  // namespace testing_support
