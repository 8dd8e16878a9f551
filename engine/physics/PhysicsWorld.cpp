/*
 * Forwards the physics subsystem's step and statistics to the WorldImpl it owns, which does the
 * work.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/Engine.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<physics_internal::WorldImpl>()) {}

// Defaulted here because unique_ptr needs the complete WorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Current().Subsystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(float step) {
    impl_->Step(step);
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    return impl_->stats();
}

}  // namespace engine
