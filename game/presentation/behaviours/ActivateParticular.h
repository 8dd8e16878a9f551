#pragma once
#include "engine/object/Component.h"

namespace game {

// Shows one child: `index`, or the chosen vehicle's position when VehicleID is set.
class ActivateParticular : public engine::Component {
public:
    bool VehicleID = false;
    int index = 0;

protected:
    void Awake() override;
};

}  // namespace game
