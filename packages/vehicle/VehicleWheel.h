#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
class GameObject;
}

namespace packages {

// One wheel of a vehicle, as the vehicle's data gives it. In data:
//   {"position": [x, y, z], "radius": 0.5, "steer": true, "drive": false,
//    "brake": true, "handbrake": false, "model": {"object": "Wheels/FL"}}
// Every key but "position" may be left out (the defaults below).
struct VehicleWheel {
    // Centre of the wheel with the suspension at its rest length, in the
    // vehicle's own space (+z forward, +x right, +y up).
    engine::Vector3 position;
    float radius = 0.45f;
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    // A visual wheel that the controller turns and moves with the wheel.
    engine::Ref<engine::GameObject> model;
};

}  // namespace packages

namespace engine {

template <>
struct FieldCodec<packages::VehicleWheel> {
    static constexpr const char* Name = "wheel";
    static packages::VehicleWheel Read(const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json Write(const packages::VehicleWheel& w, SaveContext& ctx);
};

}  // namespace engine
