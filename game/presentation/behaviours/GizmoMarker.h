#pragma once
#include "engine/object/Component.h"
#include "engine/render/Color.h"

namespace game {

// An editor marker drawn around an object (a sphere of `size`).
class GizmoMarker : public engine::Component {
public:
    float size = 2;
    engine::Color color{68.0f / 255.0f, 1.0f, 0.0f, 1.0f};
};

}  // namespace game
