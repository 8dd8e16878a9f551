/*
 * Registers the marker's size and colour as fields; it draws nothing itself.
 */
#include "game/presentation/behaviours/GizmoMarker.h"

#include "engine/reflect/TypeBuilder.h"

using game::GizmoMarker;

KERBSIDE_COMPONENT(GizmoMarker, "GizmoMarker") {
    type.Field("size", &GizmoMarker::size).Field("color", &GizmoMarker::color);
}
