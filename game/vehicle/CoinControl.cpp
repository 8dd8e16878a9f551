/*
 * Gives a coin its model and switches the coin back on after a delay. Awake instantiates the
 * template under the coin; Trigger_ReAppear schedules ReAppear, which asks CheckForPlayer and then
 * either schedules itself again or activates the object.
 */
#include "game/vehicle/CoinControl.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"

namespace game {

void CoinControl::Awake() {
    if (engine::GameObject* model = NewCoinPrefab.Get()) engine::Instantiate(*model, gameObject());
}

void CoinControl::Trigger_ReAppear() {
    // Delayed calls run on while the coin is hidden.
    Invoke("ReAppear", ReAppear_Time);
}

void CoinControl::ReAppear() {
    // A blocked try starts the full wait over: with the default 10 s, tries come at 10, 20 and 30
    // s until the place is free.
    if (CheckForPlayer())
        Invoke("ReAppear", ReAppear_Time);
    else
        gameObject()->SetActive(true);
}

bool CoinControl::CheckForPlayer() const {
    // The radius is also the length of the sweep, which runs along world +z whichever way the coin
    // faces. With the default 2, the ball's far side ends 4 from the coin.
    auto hits = engine::Physics::SphereCastAll(transform().position(), SphereCastRadius,
                                               engine::Vector3{0, 0, 1}, SphereCastRadius,
                                               Layer_mask, engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        // The vehicle's colliders sit on children of its tagged root.
        if (hit.collider && hit.collider->gameObject()->CompareTag("Player")) return true;
        if (hit.rigidbody && hit.rigidbody->gameObject()->CompareTag("Player")) return true;
    }
    return false;
}

}  // namespace game

using game::CoinControl;

KERBSIDE_COMPONENT(CoinControl, "CoinControl") {
    type.Field("ReAppear_Time", &CoinControl::ReAppear_Time)
        .Field("SphereCastRadius", &CoinControl::SphereCastRadius)
        .Field("Layer_mask", &CoinControl::Layer_mask)
        .Field("NewCoinPrefab", &CoinControl::NewCoinPrefab)
        .Op("Trigger_ReAppear", &CoinControl::Trigger_ReAppear)
        .Op("ReAppear", &CoinControl::ReAppear);
}
