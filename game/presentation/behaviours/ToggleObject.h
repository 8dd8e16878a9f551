#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class ToggleObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> ObjectToToggle;

    // On when it is not active in the hierarchy, off otherwise.
    void ToggleTheObject();
};

}  // namespace game
