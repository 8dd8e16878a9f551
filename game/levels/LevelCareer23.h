#pragma once
#include "engine/object/Ref.h"
#include "game/levels/VehicleTowLevel.h"

namespace game {

// Level 23: tow a broken-down vehicle to the mechanic's garage; the finish
// trigger at the garage opens once it is in tow.
class LevelCareer23 : public VehicleTowLevel {
public:
    LevelCareer23();

    engine::Ref<engine::GameObject> Finish;  // the finish trigger at the garage

protected:
    engine::GameObject* WayToGarage() override { return Finish.Get(); }
};

}  // namespace game
