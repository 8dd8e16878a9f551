/*
 * Puts a given glass material on a mesh, either as its single material or in one chosen slot of
 * several.
 */
#include "game/vehicle/GlassMatChanger.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

// Does nothing without a mesh. In the multi-material case the whole list is read, one entry
// replaced and the list written back, so the other slots keep their materials.
void GlassMatChanger::Swap(const engine::MaterialRef& glass) {
    engine::MeshRenderer* mesh = Glass_Mesh.Get();
    if (!mesh) return;
    if (!isMeshMultiMat) {
        mesh->SetSharedMaterial(glass);
        return;
    }
    mats = mesh->sharedMaterials();
    // A slot past the renderer's list would write outside it; leave the glass as it is.
    if (GlassIndex < 0 || GlassIndex >= static_cast<int>(mats.size())) {
        engine::Log::Error("GlassMatChanger on '" + gameObject()->name + "': glass slot " +
                           std::to_string(GlassIndex) + " is outside the mesh's " +
                           std::to_string(mats.size()) + " material slots");
        return;
    }
    mats[static_cast<size_t>(GlassIndex)] = glass;
    // Changing `mats` alone does not reach the mesh; the edited list has to be set on it.
    mesh->SetSharedMaterials(mats);
}

}  // namespace game

using game::GlassMatChanger;

KERBSIDE_COMPONENT(GlassMatChanger, "GlassMatChanger") {
    type.Field("Glass_Inside", &GlassMatChanger::Glass_Inside)
        .Field("Glass_Outside", &GlassMatChanger::Glass_Outside)
        .Field("Glass_Mesh", &GlassMatChanger::Glass_Mesh)
        .Field("isMeshMultiMat", &GlassMatChanger::isMeshMultiMat)
        .Field("GlassIndex", &GlassMatChanger::GlassIndex)
        .Op("ChangeGlassTo_Inside", &GlassMatChanger::ChangeGlassTo_Inside)
        .Op("ChangeGlassTo_Outside", &GlassMatChanger::ChangeGlassTo_Outside);
}
