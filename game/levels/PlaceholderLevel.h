#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Stands in for a mode's level script until the level scripts exist: it
// places the vehicle at the level's start and hands it to the player.
class PlaceholderLevel : public engine::Component {
public:
    engine::Ref<engine::GameObject> StartPos;
    bool started = false;

protected:
    void Start() override;
};

}  // namespace game
