#pragma once
#include "engine/object/Component.h"

namespace game {

// Makes the vehicle's standard input take its steering from the on-screen
// wheel or from the left/right buttons, as the chosen control scheme
// (StaticVariables::SteeringWheel) says. It runs ahead of the input
// component in every physics step, so a scheme switch counts from the next
// step on. It sits on the vehicle beside the input component.
class VehicleSteeringScheme : public engine::Component {
protected:
    void FixedUpdate() override;
};

}  // namespace game
