#pragma once
#include <string>

#include "engine/object/Component.h"

namespace packages {

// Puts its object on a named place of the scene's City ("MarketNorth/wait3",
// "FuelEast/pump2", or a bare place name for its first driving target) when
// it first runs: position and heading. Levels place their start markers and
// stops this way, by name, never by coordinates. A name the city does not
// know (or a scene without a city) is one error naming the object and the
// place; the object then stays where it was.
class PlaceAnchor : public engine::Component {
public:
    std::string place;

protected:
    void Awake() override;
};

}  // namespace packages
