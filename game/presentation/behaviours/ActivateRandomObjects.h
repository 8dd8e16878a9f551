#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Each time it is enabled, shows `totalToActivate` distinct random children.
class ActivateRandomObjects : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> AllObjects;
    int totalToActivate = 1;
    std::vector<int> uniqueRandomList;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
