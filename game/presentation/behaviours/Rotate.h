#pragma once
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace game {

// Spins about the vertical axis at 100 degrees per second (coins, markers).
class Rotate : public engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 angles_;
};

}  // namespace game
