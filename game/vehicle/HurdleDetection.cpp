/*
 * Casts a ray ahead of the figure each frame until it first meets a collider outside the figure's
 * own hierarchy, then halts the figure. The latch `once` ends the checks from then on, so this
 * component does not set the figure walking again when the way clears.
 */
#include "game/vehicle/HurdleDetection.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/passengers/NeighbourOps.h"

namespace game {

void HurdleDetection::Start() {
    once = false;
}

void HurdleDetection::Update() {
    if (once) return;
    const engine::Transform& t = gameObject()->transform();
    bool blocked = false;
    // The figure's own collider is not in its way.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(t.position() + engine::Vector3{0, 0.3f, 0}, t.forward(), Range,
                                     layerMask, engine::QueryTriggerInteraction::Ignore))
        if (hit.collider && !hit.collider->gameObject()->transform().IsChildOf(*gameObject()))
            blocked = true;
    if (!blocked) return;
    once = true;
    // Every component of the figure hears it; none has to.
    std::vector<engine::Component*> all;
    // The calls run over a copy of the list, so a "Stop" that adds a component does not change the
    // sequence being walked.
    for (const auto& c : gameObject()->Components()) all.push_back(c.get());
    for (engine::Component* c : all) NeighbourOps::CallIfThere(c, "Stop");
    if (auto* animator = gameObject()->GetComponentInChildren<engine::Animator>())
        animator->Play("Idle");
}

}  // namespace game

using game::HurdleDetection;

KERBSIDE_COMPONENT(HurdleDetection, "HurdleDetection") {
    type.Field("Range", &HurdleDetection::Range)
        .Field("layerMask", &HurdleDetection::layerMask)
        .Field("once", &HurdleDetection::once);
}
