#pragma once
#include "engine/object/Ref.h"
#include "game/levels/LevelCareer22.h"

namespace engine {
class GameObject;
}

namespace game {

// Level 27: as level 22 with no traffic and hurdles on the way besides the
// police's own: `Hurdle_A` stands from the start, `Hurdle_B` comes out when
// the passengers are on board; every hurdle counts, the counter shows from
// the start.
class LevelCareer27 : public LevelCareer22 {
public:
    // ---- set in the template
    engine::Ref<engine::GameObject> Hurdle_A;
    engine::Ref<engine::GameObject> Hurdle_B;  // off until the pick-up

    LevelCareer27();

    void OnPickUpComplete() override;
};

}  // namespace game
