#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// One mode's level templates, indexed by StaticVariables::LevelID.
class Levels : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> LevelsPrefabs;
};

}  // namespace game
