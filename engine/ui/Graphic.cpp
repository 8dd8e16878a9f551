/*
 * Multiplies an element's own colour by its tint, fades only the alpha channel by the node's
 * alpha, and registers the reflected fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UiNode.h"

namespace engine {

Color Graphic::DrawColor(const UiNode& node) const {
    Color c = color * tint_;
    c.a *= node.alpha;
    return c;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Graphic, "Graphic") {
    type.Field("color", &engine::Graphic::color)
        .Field("raycastTarget", &engine::Graphic::raycastTarget);
}
