#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace packages {

// A minimap: `minimapContainer` (an interface element) holds icons placed
// round the player, `worldToMap` canvas units per metre. With
// rotateWithPlayer the container turns so the player's heading points up
// (other components copy its rotation, e.g. a compass); otherwise the
// player icon turns instead. `mapContent`, when set, is moved opposite to
// the player so a drawn map scrolls under the icons.
class NavigationHUD : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> minimapContainer;
    engine::Ref<engine::GameObject> playerIcon;
    engine::Ref<engine::GameObject> mapContent;
    std::vector<engine::Ref<engine::GameObject>> markerTargets;
    std::vector<engine::Ref<engine::GameObject>> markerIcons;  // one per target
    float worldToMap = 1.5f;
    bool rotateWithPlayer = true;

    void SetPlayer(engine::GameObject* p) { player = p; }

protected:
    void LateUpdate() override;
};

}  // namespace packages
