#pragma once
#include "engine/core/Vector2.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}
namespace packages {
class VehicleInput;
}

namespace game {

class ReferenceManager;
class UIController;
class GameManager;

// The on-screen steering wheel (the HUD's wheel control scheme). The player
// turns it by dragging round its centre; let go, it springs back to the
// middle at wheelReleasedSpeed. Every frame its angle, as a share of
// maximumSteeringAngle, goes to the vehicle's input as the steering value.
//
// Turning: the angle of the pointer from the screen's up direction (0 to
// 180 degrees, either side) is compared with the last one; on the right of
// the centre a growing angle turns the wheel right, on the left it turns it
// left. Within 20 pixels of the centre the pointer does not turn it.
class Steeringwheel : public engine::Component {
public:
    engine::Ref<engine::GameObject> UI_Element;  // the wheel picture; this object when unset
    engine::Ref<engine::RectTransform> rectT;    // taken when first run
    engine::Vector2 centerPoint;                 // screen pixels
    float maximumSteeringAngle = 200;            // degrees
    float wheelReleasedSpeed = 200;              // degrees per second
    float wheelAngle = 0;                        // degrees, positive to the right
    float wheelPrevAngle = 0;

    // ---- taken when first run
    engine::Ref<game::ReferenceManager> ReferenceManagerInstance;
    engine::Ref<game::UIController> UIController;
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<engine::GameObject> CurrentBus;
    engine::Ref<packages::VehicleInput> CurrentBusInput;

    bool wheelBeingHeld = false;

    // Pointer events of the wheel picture (connected when the wheel first runs).
    void PressEvent(const engine::PointerEventData& e);
    void DragEvent(const engine::PointerEventData& e);
    void ReleaseEvent(const engine::PointerEventData& e);

    float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    // Pixels from the centre inside which the pointer does not turn the wheel.
    static constexpr float kDeadZone = 20.0f;

protected:
    void Start() override;
    void Update() override;
    // A wheel hidden mid-turn never hears its release: let go of it.
    void OnDisable() override { wheelBeingHeld = false; }

private:
    void InitEventsSystem();
    void FetchVehicle();
    engine::Vector2 ScreenCenter() const;
    float AngleFromUp(engine::Vector2 pointer) const;
};

}  // namespace game
