#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Copies another object's world rotation after every frame's updates.
class AdoptRotation : public engine::Component {
public:
    engine::Ref<engine::GameObject> ReferenceTransform;

protected:
    void LateUpdate() override;
};

}  // namespace game
