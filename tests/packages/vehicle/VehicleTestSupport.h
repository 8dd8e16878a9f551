#pragma once
// Vehicles from the tuning presets on a large flat road, stepped at the
// fixed step.
#include <string>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"

namespace vehicle_test {

class VehicleFixture : public physics_test::PhysicsFixture {
protected:
    // A copy of vehicles/tuning/<preset> standing at `at`, settled on its wheels.
    engine::GameObject* Spawn(const std::string& preset, engine::Vector3 at = {},
                              bool settle = true) {
        engine::GameObject& tpl = eng().templates().Get("vehicles/tuning/" + preset);
        engine::GameObject* v = engine::Instantiate(tpl);
        v->transform().SetPosition(at);
        if (settle) Steps(50);
        return v;
    }
    static packages::VehicleController& Controller(engine::GameObject* v) {
        return *v->GetComponent<packages::VehicleController>();
    }
    static packages::VehicleInput& InputOf(engine::GameObject* v) {
        return *v->GetComponent<packages::VehicleInput>();
    }
    // Drives with the controller's own inputs (the input component is switched off).
    static void Pedals(engine::GameObject* v, float throttle, float brake = 0, float steer = 0) {
        InputOf(v).SetEnabled(false);
        auto& c = Controller(v);
        c.throttleInput = throttle;
        c.brakeInput = brake;
        c.steerInput = steer;
    }
    static float Uprightness(engine::GameObject* v) { return v->transform().up().y; }
};

}  // namespace vehicle_test
