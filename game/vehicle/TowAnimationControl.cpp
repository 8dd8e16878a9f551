/*
 * Lets a bus back up for BackTime seconds, then stops its movers and shows the tow object. Awake
 * gathers the tyres before it starts the routine that will switch them off.
 */
#include "game/vehicle/TowAnimationControl.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void TowAnimationControl::Awake() {
    // The tow's own moving parts are not the bus's tyres.
    engine::GameObject* tow = TowMesh_AnimObj.Get();
    AllTires.clear();
    for (auto* rotator : gameObject()->GetComponentsInChildren<packages::AutoMoveAndRotate>(true)) {
        bool towPart = tow && rotator->transform().IsChildOf(*tow);
        // The backing mover is left out because the routine stops it separately. With no tow set,
        // every other rotator counts as a tyre.
        if (rotator != BusBackingScript.Get() && !towPart) AllTires.push_back(rotator);
    }
    StartRoutine(BackThenTow());
}

engine::Routine TowAnimationControl::BackThenTow() {
    co_await engine::Wait(BackTime);
    // No wait separates these steps, so the bus stands still when the tow appears.
    for (auto& tire : AllTires)
        if (packages::AutoMoveAndRotate* r = tire.Get()) r->SetEnabled(false);
    if (packages::AutoMoveAndRotate* backing = BusBackingScript.Get()) backing->SetEnabled(false);
    engine::SetActiveIfAlive(TowMesh_AnimObj, true);
}

}  // namespace game

using game::TowAnimationControl;

KERBSIDE_COMPONENT(TowAnimationControl, "TowAnimationControl") {
    type.Field("BusBackingScript", &TowAnimationControl::BusBackingScript)
        .Field("BackTime", &TowAnimationControl::BackTime)
        .Field("TowMesh_AnimObj", &TowAnimationControl::TowMesh_AnimObj);
}
