#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// A prop (a cone, a hurdle, a crate) that the player's vehicle knocks about
// the first time it hits it faster than Threshold_BreakVelocity (m/s, the
// speed it had in the last physics step): the prop gets a body (rb_mass,
// rb_drag) and after `delay` seconds freezes where it lies.
class BreakObject : public engine::Component {
public:
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentBus;
    engine::Ref<engine::Rigidbody> CurrentBusRB;
    float currentBusVelocityMag = 0;
    float Threshold_BreakVelocity = 2;
    float rb_mass = 10, rb_drag = 0.5f;
    float delay = 4;
    bool once = false;

    // Where the prop came to lie: it stays there.
    void FreezeInPlace();

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void FetchVehicle();
};

}  // namespace game
