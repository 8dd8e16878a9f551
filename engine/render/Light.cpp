/*
 * Lists lights in the current RenderRegistry while they are enabled; sun() picks the front entry
 * of that list.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Light::~Light() {
    // registry_ stays set after OnDisable, so a light disabled earlier goes through the removal
    // again here.
    if (registry_) RenderRegistry::Remove(registry_->lights, this);
}

void Light::OnEnable() {
    registry_ = RenderRegistry::Current();
    if (registry_) RenderRegistry::Add(registry_->lights, this);
}

void Light::OnDisable() {
    if (registry_) RenderRegistry::Remove(registry_->lights, this);
}

Light* Light::sun() {
    RenderRegistry* r = RenderRegistry::Current();
    // Callers must expect nullptr, both without a registry and with an empty list.
    return r && !r->lights.empty() ? r->lights.front() : nullptr;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::Light, "Light") {
    type.Field("color", &engine::Light::color)
        .Field("intensity", &engine::Light::intensity)
        .Field("shadows", &engine::Light::shadows)
        .Field("shadowStrength", &engine::Light::shadowStrength);
}
