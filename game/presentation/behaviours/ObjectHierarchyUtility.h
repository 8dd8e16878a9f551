#pragma once
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Editor tool: marks an object with a gizmo.
class ObjectHierarchyUtility : public engine::Component {
public:
    engine::Ref<engine::GameObject> ObjectToOperate;
    bool isHUDRemoved = false;

    // What an editor's reset does: operate on its own object.
    void Reset();
    void AddGizmo();
};

}  // namespace game
