#pragma once
#include "engine/core/Quaternion.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
}
namespace packages {
class SmoothFollow;
class VehicleCamera;
}  // namespace packages

namespace game {

// While the touch area is held the player orbits the camera; on release the
// follow camera carries on from the heading the player chose.
class CamInputRotToggleControl : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::GameObject> target;

    unsigned HandledPointerEvents() const override { return kDown | kUp; }
    void OnPointerDown(engine::PointerEventData&) override { OnPointerDown(); }
    void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }
    void OnPointerDown();
    void OnPointerUp();

protected:
    void Start() override;

private:
    engine::Ref<packages::SmoothFollow> follow_;
    engine::Ref<packages::VehicleCamera> orbit_;
};

}  // namespace game
