/*
 * Treats the registry's list of skies as a stack: enabling adds a sky at the end and applies it,
 * and when the shown one leaves, the new last one is applied.
 */
#include "engine/render/Sky.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
void Apply(RenderRegistry& r, const Sky& s) {
    r.skybox = s.material;
    // Otherwise the fog values already in the registry stay as they are.
    if (s.applyFog && s.material) {
        r.fogColor = s.material->fogColor;
        r.fogDensity = s.material->fogDensity;
    }
}
}  // namespace

Sky::~Sky() {
    // Does nothing after OnDisable, which has already cleared registry_.
    Leave();
}

void Sky::OnEnable() {
    registry_ = RenderRegistry::Current();
    if (!registry_) return;
    RenderRegistry::Add(registry_->skies, this);
    Apply(*registry_, *this);
}

void Sky::OnDisable() {
    Leave();
}

void Sky::Leave() {
    if (!registry_) return;
    // Must be worked out before Remove takes this sky off the list.
    bool wasShown = !registry_->skies.empty() && registry_->skies.back() == this;
    RenderRegistry::Remove(registry_->skies, this);
    // If the skybox was set to something else meanwhile, it is left alone.
    if (wasShown && registry_->skybox == material && !registry_->skies.empty())
        Apply(*registry_, *registry_->skies.back());
    else if (wasShown && registry_->skybox == material)
        registry_->skybox = nullptr;
    registry_ = nullptr;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Sky, "Sky") {
    type.Field("material", &engine::Sky::material).Field("applyFog", &engine::Sky::applyFog);
}
