#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Traffic settings of a gameplay scene and the count of traffic cars on the
// road. The spawner places cars up to `maxVehicles`; the far-away clean-up on
// each car lowers `currentVehicles` again when it takes a car off the road.
class AIContoller : public engine::Component {
public:
    // The scene's traffic controller; empty outside a gameplay scene.
    static AIContoller* Instance();

    int maxVehicles = 8;
    std::vector<engine::Ref<engine::GameObject>> vehiclesPrefabs;
    int currentVehicles = 0;
    // The player's vehicle, taken when the controller first runs.
    engine::Ref<engine::GameObject> player;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
