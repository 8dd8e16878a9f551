#pragma once
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace packages {

// Moves and turns its object at a steady rate every frame: spinning wheels,
// a rotating camera target, a bus backing out of a garage.
class AutoMoveAndRotate : public engine::Component {
public:
    // Self: along / about the object's own axes. World: the world's.
    enum class Space { Self = 0, World = 1 };

    engine::Vector3 moveUnitsPerSecond;
    Space moveSpace = Space::Self;
    engine::Vector3 rotateDegreesPerSecond;
    Space rotateSpace = Space::Self;
    // Real time instead of game time: keeps going while the game is paused.
    bool ignoreTimescale = false;

protected:
    void Update() override;
};

}  // namespace packages
