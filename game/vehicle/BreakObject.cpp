/*
 * Breaks a prop loose once, when something tagged as the player hits it while the vehicle is fast
 * enough. FixedUpdate samples the vehicle's speed, and OnCollisionEnter judges the hit by that
 * stored sample, gives the prop a moving body and schedules FreezeInPlace to stop it.
 */
#include "game/vehicle/BreakObject.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/vehicle/BreakLoose.h"

namespace game {

void BreakObject::Start() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    if (ReferenceManager* refs = ReferenceManagerInstance.Get()) {
        UIController = refs->UIController;
        GameManager = refs->GameManager;
    }
    FetchVehicle();
}

void BreakObject::FetchVehicle() {
    if (game::GameManager* gm = GameManager.Get()) CurrentBus = gm->CurrentVehicle;
    CurrentBusRB = engine::FindInChildren<engine::Rigidbody>(CurrentBus);
}

void BreakObject::FixedUpdate() {
    // Looked up again each physics step while no body is held, so a vehicle set after Start is
    // still picked up.
    if (!CurrentBusRB) FetchVehicle();
    if (engine::Rigidbody* body = CurrentBusRB.Get())
        currentBusVelocityMag = body->velocity().Magnitude();
}

void BreakObject::OnCollisionEnter(const engine::Collision& collision) {
    if (once || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    // A stored speed of exactly 2 at the default threshold leaves the prop standing with `once`
    // unset, so a later, faster hit can still break it.
    if (currentBusVelocityMag <= Threshold_BreakVelocity) return;
    once = true;
    engine::Rigidbody& body = BreakLoose::Body(*gameObject(), rb_mass);
    body.drag = rb_drag;
    body.SetIsKinematic(false);
    Invoke("FreezeInPlace", delay);
}

void BreakObject::FreezeInPlace() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

}  // namespace game

using game::BreakObject;

KERBSIDE_COMPONENT(BreakObject, "BreakObject") {
    type.Field("Threshold_BreakVelocity", &BreakObject::Threshold_BreakVelocity)
        .Field("rb_mass", &BreakObject::rb_mass)
        .Field("rb_drag", &BreakObject::rb_drag)
        .Field("delay", &BreakObject::delay)
        .Op("FreezeInPlace", &BreakObject::FreezeInPlace);
}
