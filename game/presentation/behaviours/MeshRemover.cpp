/*
 * Gathers the mesh parts and objects under this one into lists, and destroys the listed mesh parts
 * on request. DestroyAllMesh works only from the lists, so CollectRenderers and CollectFilters
 * have to run first.
 */
#include "game/presentation/behaviours/MeshRemover.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void MeshRemover::CollectRenderers() {
    AllRenderers.clear();
    for (auto* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
        AllRenderers.push_back(r);
}

void MeshRemover::CollectFilters() {
    AllFilters.clear();
    for (auto* f : gameObject()->GetComponentsInChildren<engine::MeshFilter>(true))
        AllFilters.push_back(f);
}

void MeshRemover::UnpackAllTemplates() {
    AllObjects.clear();
    // Walks the tree with an explicit stack, starting with this object itself. It only fills
    // AllObjects and changes nothing in the hierarchy.
    std::vector<engine::GameObject*> stack{gameObject()};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        AllObjects.push_back(o);
        for (engine::GameObject* c : o->transform().children()) stack.push_back(c);
    }
}

void MeshRemover::DestroyAllMesh() {
    // At once, as an editor tool does: renderers first, then filters.
    engine::World& world = gameObject()->world();
    for (auto& r : AllRenderers)
        if (auto* c = r.Get()) world.Destroy(*c);
    // Carries out the pending destruction now, so the renderers are gone before their filters are
    // touched.
    world.FlushDestroyed();
    for (auto& f : AllFilters)
        if (auto* c = f.Get()) world.Destroy(*c);
    world.FlushDestroyed();
}

}  // namespace game

using game::MeshRemover;

KERBSIDE_COMPONENT(MeshRemover, "MeshRemover") {
    type.Op("CollectRenderers", &MeshRemover::CollectRenderers)
        .Op("CollectFilters", &MeshRemover::CollectFilters)
        .Op("UnpackAllTemplates", &MeshRemover::UnpackAllTemplates)
        .Op("DestroyAllMesh", &MeshRemover::DestroyAllMesh);
}
