#pragma once
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Material.h"

namespace engine {

class RenderRegistry;

// Draws its object's MeshFilter mesh, one material per sub-mesh slot (the
// last material is reused for extra slots). Materials are shared: the
// shared* calls swap them for this renderer without touching the materials
// themselves; material()/materials() first give this renderer private copies
// it can recolour alone.
class MeshRenderer : public Component {
public:
    ~MeshRenderer() override;

    bool castShadows = true;
    bool receiveShadows = true;

    MaterialRef sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialRef m);
    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> list) { materials_ = std::move(list); }
    // This renderer's own copy of slot 0 (made on first call).
    MaterialRef material();
    // Own copies of every slot (made on first call).
    std::vector<MaterialRef> materials();
    void SetMaterials(std::vector<MaterialRef> list) { SetSharedMaterials(std::move(list)); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<MaterialRef> materials_;
    std::vector<uint64_t> ownedIds_;  // ids of the private copies, per slot
    RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
