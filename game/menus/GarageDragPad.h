#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace packages {
class OrbitCamera;
}

namespace game {

// The garage's backdrop behind its buttons: dragging it swings the garage
// camera round the vehicle (the camera ignores it while it takes no input).
class GarageDragPad : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<packages::OrbitCamera> orbit;

    unsigned HandledPointerEvents() const override { return kDrag; }
    void OnDrag(engine::PointerEventData& e) override;
};

}  // namespace game
