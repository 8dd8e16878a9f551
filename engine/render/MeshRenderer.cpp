/*
 * Keeps the component listed with the render registry while enabled, and decides when its
 * materials turn private. ownedIds_ records, per slot, the id of the copy made here. A slot whose
 * material has another id counts as shared and is cloned at the next material() or materials()
 * call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    if (registry_) RenderRegistry::Remove(registry_->renderers, this);
}

void MeshRenderer::OnEnable() {
    // The registry is remembered so that removal goes to the one joined here, even if the current
    // one has changed since.
    registry_ = RenderRegistry::Current();
    if (registry_) RenderRegistry::Add(registry_->renderers, this);
}

void MeshRenderer::OnDisable() {
    if (registry_) RenderRegistry::Remove(registry_->renderers, this);
}

void MeshRenderer::SetSharedMaterial(MaterialRef m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
}

MaterialRef MeshRenderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    // SetSharedMaterials may have changed the slot count, so the ids are brought to the same
    // length before indexing.
    ownedIds_.resize(materials_.size(), 0);
    // A copy made for this renderer earlier (and not swapped out since) is reused.
    if (materials_[0]->id() != ownedIds_[0]) {
        // The copy replaces the slot's entry, so sharedMaterial() returns it too from now on.
        materials_[0] = materials_[0]->Clone();
        ownedIds_[0] = materials_[0]->id();
    }
    return materials_[0];
}

std::vector<MaterialRef> MeshRenderer::materials() {
    ownedIds_.resize(materials_.size(), 0);
    for (size_t k = 0; k < materials_.size(); ++k)
        if (materials_[k] && materials_[k]->id() != ownedIds_[k]) {
            materials_[k] = materials_[k]->Clone();
            ownedIds_[k] = materials_[k]->id();
        }
    return materials_;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::MeshRenderer, "MeshRenderer") {
    // "material" is a shorthand for the first slot of "materials".
    type.Property("material", &engine::MeshRenderer::sharedMaterial,
                  &engine::MeshRenderer::SetSharedMaterial)
        .Property("materials", &engine::MeshRenderer::sharedMaterials,
                  &engine::MeshRenderer::SetSharedMaterials)
        .Field("castShadows", &engine::MeshRenderer::castShadows)
        .Field("receiveShadows", &engine::MeshRenderer::receiveShadows);
}
