#pragma once
#include <memory>

#include "engine/EngineSubsystem.h"
#include "engine/core/Vector3.h"

namespace engine {

class Engine;

namespace physics_internal {
class WorldImpl;
}

// The physics world of one engine, stepped after every FixedUpdate pass.
// One step, in order:
//   1. pending changes are applied (new, changed or removed colliders,
//      bodies, joints, wheels), then objects moved by code are moved;
//   2. forces, drag and frozen axes are applied, wheels push, and the world
//      steps once by the fixed step (one Bullet step, no sub-steps);
//   3. dynamic bodies write their pose back to their transforms, parents
//      first; wheels update their state;
//   4. contact calls go out: every exit, then every enter, each group in
//      the order of the two colliders' join order (the lower first); for one
//      contact the lower collider's side is called first. Each side calls
//      every active and enabled component of the collider's object, then of
//      its body's object when that is another object.
// A collider that leaves the world (disabled, deactivated, destroyed) ends
// its pairs at once, with the exit calls sent from inside that call. A side
// hears an exit only after it heard the enter; when side a's enter call ends
// the pair (a trigger switching itself off), side b still hears the enter,
// then the exit.
// Layers 0..31 all collide with each other until told otherwise.
class PhysicsWorld : public EngineSubsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The running engine's world, made on first use.
    static PhysicsWorld& Current();

    void FixedStep(float step) override;

    struct Stats {
        int bodies = 0;           // in the world
        int staticColliders = 0;  // solid colliders without a body
        int triggers = 0;
        int joints = 0;    // acting
        int vehicles = 0;  // with acting wheels
        int contacts = 0;  // touching collider pairs after the last step
    };
    Stats stats() const;

    physics_internal::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_internal::WorldImpl> impl_;
};

}  // namespace engine
