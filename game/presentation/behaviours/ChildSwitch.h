#pragma once

namespace engine {
class GameObject;
}

namespace game {

// Helpers the activate-one-child behaviours share.
class ChildSwitch {
public:
    static void DeactivateAll(engine::GameObject& parent);
    // Activates child `index` if it exists.
    static void ActivateOnly(engine::GameObject& parent, int index);
};

}  // namespace game
