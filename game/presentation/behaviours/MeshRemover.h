#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
}

namespace game {

// Editor-time clean-up of a set piece: collects renderers, filters and
// objects under it and can strip every mesh at once.
class MeshRemover : public engine::Component {
public:
    std::vector<engine::Ref<engine::MeshRenderer>> AllRenderers;
    std::vector<engine::Ref<engine::MeshFilter>> AllFilters;
    std::vector<engine::Ref<engine::GameObject>> AllObjects;

    void CollectRenderers();
    void CollectFilters();
    void UnpackAllTemplates();
    void DestroyAllMesh();
};

}  // namespace game
