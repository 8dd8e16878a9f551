#pragma once
#include "engine/object/Component.h"

namespace game {

// A debug slider over the scene that sets the time scale (0.02 to 1).
class RainGUI : public engine::Component {
public:
    float currentTime = 1;

protected:
    void OnGUI() override;
};

}  // namespace game
