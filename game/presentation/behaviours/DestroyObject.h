#pragma once
#include "engine/object/Component.h"

namespace game {

// Removes its own object `time` seconds after it starts.
class DestroyObject : public engine::Component {
public:
    float time = 3.0f;
    void DestroyNow();

protected:
    void Start() override { Invoke("DestroyNow", time); }
};

}  // namespace game
