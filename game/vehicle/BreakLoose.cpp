/*
 * Provides the steps for knocking a prop loose when something hits it. HardHit decides whether a
 * contact is strong enough and sizes the impulse; KnockOver then applies an impulse, using Body
 * for the rigid body and HitterForward for the direction. InactiveCopy prepares effects ahead of
 * the hit. No state is kept between calls.
 */
#include "game/vehicle/BreakLoose.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"

namespace game {

engine::Rigidbody& BreakLoose::Body(engine::GameObject& object, float mass) {
    auto* body = object.GetComponent<engine::Rigidbody>();
    if (!body) body = object.AddComponent<engine::Rigidbody>();
    // The mass is written to an existing body too, replacing the one it had.
    body->mass = mass;
    return *body;
}

bool BreakLoose::HardHit(const engine::Collision& collision, const std::string& tag,
                         float threshold, float perSpeed, float maxImpulse, float& speed,
                         float& impulse) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(tag)) return false;
    speed = collision.relativeVelocity.Magnitude();
    if (speed < threshold) return false;
    // With perSpeed 50 and maxImpulse 400, a hit at 6 m/s gives 300, while one at 10 m/s would
    // give 500 and is held to 400.
    impulse = std::min(perSpeed * speed, maxImpulse);
    return true;
}

engine::Vector3 BreakLoose::HitterForward(const engine::Collision& collision) {
    if (collision.rigidbody) return collision.rigidbody->transform().forward();
    return collision.gameObject ? collision.gameObject->transform().forward()
                                : engine::Vector3::Forward();
}

void BreakLoose::KnockOver(engine::GameObject& object, const engine::Collision& collision,
                           float mass, float impulse) {
    engine::Rigidbody& body = Body(object, mass);
    // A kinematic body ignores forces, so this must come before the push.
    body.SetIsKinematic(false);
    body.AddForce(HitterForward(collision) * impulse, engine::ForceMode::Impulse);
}

engine::GameObject* BreakLoose::InactiveCopy(engine::GameObject* prefab,
                                             engine::GameObject* parent) {
    if (!prefab || !parent) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab, parent);
    copy->transform().SetLocalPosition({0, 0, 0});
    copy->transform().SetLocalRotation(engine::Quaternion::Identity());
    copy->SetActive(false);
    return copy;
}

}  // namespace game
