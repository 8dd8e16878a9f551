#pragma once
#include "engine/object/Component.h"
#include "engine/ui/PointerHandler.h"

namespace packages {
class VehicleInput;
}

namespace game {

// An on-screen driving control: while held, it feeds one axis of the
// player's vehicle, which is only created when the level starts, so it is
// found through the registry at each press.
class DrivingButton : public engine::Component, public engine::PointerHandler {
public:
    enum class Axis : int { SteerLeft = 0, SteerRight = 1, Throttle = 2, Brake = 3 };
    Axis axis = Axis::Throttle;

    void Press() { Feed(1.0f); }
    void Release() { Feed(0.0f); }

    unsigned HandledPointerEvents() const override { return kDown | kUp; }
    void OnPointerDown(engine::PointerEventData&) override { Press(); }
    void OnPointerUp(engine::PointerEventData&) override { Release(); }

protected:
    // A control that goes away mid-press must not leave the bus accelerating.
    void OnDisable() override { Release(); }

private:
    void Feed(float value);
    static packages::VehicleInput* CurrentInput();
};

}  // namespace game
