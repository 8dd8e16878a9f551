#pragma once
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

class TrafficVehicleController;

// The bike on a traffic bike: leans `model` into its curves (as far as the
// speed and the curve ask, up to `maxLean`), and crashes when something
// moving hits it at more than `crashSpeed`: the bike then stands (its
// controller's status becomes crashed) and onCrash is raised once. The
// rider is the game's business.
class TrafficBikeController : public engine::Component {
public:
    engine::Ref<engine::GameObject> model;
    float maxLean = 35.0f;    // degrees
    float leanRate = 60.0f;   // degrees per second
    float crashSpeed = 2.0f;  // m/s
    engine::Event onCrash;

    bool crashed() const { return crashed_; }
    float lean() const { return lean_; }  // degrees, positive leaning right
    // Knocks it over as a hit would.
    void Crash();

protected:
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    engine::Ref<TrafficVehicleController> driver_;
    bool crashed_ = false;
    float lean_ = 0;
};

}  // namespace packages
