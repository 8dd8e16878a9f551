/*
 * Adds a GizmoMarker to a chosen object; Reset makes that this component's own object, and
 * AddGizmo does nothing while none is set.
 */
#include "game/presentation/behaviours/ObjectHierarchyUtility.h"

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/presentation/behaviours/GizmoMarker.h"

namespace game {

void ObjectHierarchyUtility::Reset() {
    ObjectToOperate = gameObject();
}

void ObjectHierarchyUtility::AddGizmo() {
    engine::GameObject* o = ObjectToOperate.Get();
    if (!o) return;
    auto* g = o->AddComponent<GizmoMarker>();
    // These repeat GizmoMarker's own defaults, so a change to those defaults does not reach
    // markers added here.
    g->size = 2;
    g->color = {68.0f / 255.0f, 1.0f, 0.0f, 1.0f};
}

}  // namespace game

using game::ObjectHierarchyUtility;

KERBSIDE_COMPONENT(ObjectHierarchyUtility, "ObjectHierarchyUtility") {
    type.Field("ObjectToOperate", &ObjectHierarchyUtility::ObjectToOperate)
        .Field("isHUDRemoved", &ObjectHierarchyUtility::isHUDRemoved)
        .Op("Reset", &ObjectHierarchyUtility::Reset)
        .Op("AddGizmo", &ObjectHierarchyUtility::AddGizmo);
}
