#pragma once
#include "engine/object/Component.h"

namespace packages {

// Engine sound of a vehicle; its pitch follows the revs once audio exists.
class VehicleSound : public engine::Component {
public:
    float minPitch = 0.6f;
    float maxPitch = 1.6f;
};

}  // namespace packages
