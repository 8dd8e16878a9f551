#pragma once
#include "engine/core/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Follows only the player's depth (z), keeping its own x and y.
class CameraFollow : public engine::Component {
public:
    engine::Ref<engine::GameObject> Player;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vector3 start_;
};

}  // namespace game
