#pragma once
#include "engine/object/Component.h"

namespace game {

// On a walking figure: the first time something lies within `Range` ahead
// (a ray 0.3 above its feet along its forward axis, on `layerMask`, past
// trigger volumes), it tells its own components to "Stop" (a waypoint mover
// stops on it) and plays its animator's "Idle".
class HurdleDetection : public engine::Component {
public:
    float Range = 2.0f;
    int layerMask = -1;
    bool once = false;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
