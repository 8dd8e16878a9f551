/*
 * Takes drag and end-of-drag events on a UI area and reports just those two to the engine through
 * HandledPointerEvents, so a new handler here also needs its flag there. Ending a drag clears
 * isPressing.
 */
#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace packages {
class OrbitCamera;
}

namespace game {

// A touch area whose drags turn the orchestrator's orbit camera.
class CameraDragPad : public engine::Component, public engine::PointerHandler {
public:
    bool isPressing = false;

    unsigned HandledPointerEvents() const override { return kDrag | kEndDrag; }
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData&) override { isPressing = false; }

protected:
    void Start() override;

private:
    engine::Ref<packages::OrbitCamera> orbit_;
};

}  // namespace game
