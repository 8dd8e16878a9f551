#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Stands in for a mode's level script until the level scripts exist: it
// places the vehicle at the level's start with the engine off, shows the
// objective and starts the countdown (when the level has one). The engine
// button hands the vehicle to the player.
class PlaceholderLevel : public engine::Component {
public:
    engine::Ref<engine::GameObject> StartPos;
    std::string Objective = "Drive through the city.";
    // The level's time limit; 0:00 means none (free driving, open world).
    int Minutes = 0;
    int Seconds = 0;
    float ObjectiveDelay = 0.5f;
    bool started = false;

protected:
    void Start() override;
};

}  // namespace game
