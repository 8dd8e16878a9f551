#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

// Takes a traffic car off the road once it is farther than `clearDistance`
// from the player, and gives its place back to the traffic count whenever it
// goes off (so the spawner can place another).
class DestroyFarObject : public engine::Component {
public:
    float clearDistance = 150.0f;
    // What goes off: the car's root object.
    engine::Ref<engine::GameObject> myRoot;
    // Kept on the road whatever the distance.
    bool isAuto = false;
    engine::Ref<engine::MeshRenderer> myBody;  // not read

protected:
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
