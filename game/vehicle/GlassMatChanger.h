#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Swaps a vehicle's glass between the look from inside the cab and the look
// from outside (the camera view switch calls it). It starts with the outside
// glass.
class GlassMatChanger : public engine::Component {
public:
    engine::MaterialRef Glass_Inside, Glass_Outside;
    engine::Ref<engine::MeshRenderer> Glass_Mesh;
    // The glass is one slot of several on the mesh: slot GlassIndex is replaced.
    bool isMeshMultiMat = false;
    int GlassIndex = 0;
    std::vector<engine::MaterialRef> mats;  // scratch copy of the renderer's slots

    void ChangeGlassTo_Inside() { Swap(Glass_Inside); }
    void ChangeGlassTo_Outside() { Swap(Glass_Outside); }

protected:
    void Start() override { ChangeGlassTo_Outside(); }

private:
    void Swap(const engine::MaterialRef& glass);
};

}  // namespace game
