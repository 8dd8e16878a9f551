#pragma once
#include "engine/object/Component.h"

namespace engine::physics_internal {

// Calls a component's contact functions. They are protected in Component (game
// code must not call them); the physics world may. A pointer to a protected
// member of the base may be formed through a derived class, and calling
// through it needs no further access, so no friend declaration in the
// engine core is needed. Never instantiated.
class ContactCalls : public Component {
public:
    static void CollisionEnter(Component& c, const Collision& collision) {
        (c.*&ContactCalls::OnCollisionEnter)(collision);
    }
    static void CollisionExit(Component& c, const Collision& collision) {
        (c.*&ContactCalls::OnCollisionExit)(collision);
    }
    static void TriggerEnter(Component& c, Collider& other) {
        (c.*&ContactCalls::OnTriggerEnter)(other);
    }
    static void TriggerExit(Component& c, Collider& other) {
        (c.*&ContactCalls::OnTriggerExit)(other);
    }

private:
    ContactCalls() = delete;
};

}  // namespace engine::physics_internal
