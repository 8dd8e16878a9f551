#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// People walking the pavements round the player: when the level starts it
// lays `Loops` copies of `LoopTemplate` (a loop of points with its walkers)
// on the pavements of the streets within `Radius` of the player's vehicle,
// each a long thin ring along one side of one street, kerb side one way and
// house side the other. The streets are drawn from the engine's random
// source, so a seeded run puts them in the same places.
class StreetLife : public engine::Component {
public:
    engine::Ref<engine::GameObject> LoopTemplate;
    int Loops = 10;
    float Radius = 300.0f;

    int loopsMade() const { return made_; }

protected:
    void Start() override;

private:
    int made_ = 0;
};

}  // namespace game
