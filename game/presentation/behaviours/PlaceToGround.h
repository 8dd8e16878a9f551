#pragma once
#include "engine/object/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// Puts an object on the ground below it (passengers spawned over the pavement).
class PlaceToGround : public engine::Component {
public:
    int m_layersToConsiderGround = -1;
    float Y_Offset = 0.01f;

    void PlaceMeToGround();
    // Rays from 2 units above straight down, at most 100 units: the 3-D world
    // against `layerMask`, then the 2-D world against every layer.
    static void Place(engine::GameObject& objectToPlace, float offset, int layerMask);
};

}  // namespace game
