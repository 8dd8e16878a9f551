#pragma once
#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
struct Collision;
}  // namespace engine

namespace game {

// What the street furniture shares when a vehicle breaks it loose: a body
// added to a static prop, the push along the vehicle's heading, and the
// effects copied into place switched off until the hit.
class BreakLoose {
public:
    // The object's body, added when it has none, with the given mass.
    static engine::Rigidbody& Body(engine::GameObject& object, float mass);
    // A contact with something tagged `tag`: writes its impact speed (m/s) to `speed`
    // and, when it is at least `threshold`, the impulse it breaks the prop with,
    // `perSpeed` N·s per m/s up to `maxImpulse`, to `impulse`. True when it breaks it.
    static bool HardHit(const engine::Collision& collision, const std::string& tag, float threshold,
                        float perSpeed, float maxImpulse, float& speed, float& impulse);
    // The heading of whatever hit: its body's forward, else its collider's object's.
    static engine::Vector3 HitterForward(const engine::Collision& collision);
    // A body for `object` pushed with `impulse` (N·s) the way the hitter drives.
    static void KnockOver(engine::GameObject& object, const engine::Collision& collision,
                          float mass, float impulse);
    // A copy of `prefab` under `parent` at its origin, switched off; null without a
    // prefab or a parent.
    static engine::GameObject* InactiveCopy(engine::GameObject* prefab, engine::GameObject* parent);
};

}  // namespace game
