#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Turns with the minimap (north arrows, map labels): copies the rotation of
// the minimap container of the navigation HUD found on its root.
class AdoptRot : public engine::Component {
public:
    engine::Ref<engine::GameObject> ReferenceTransform;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
