/*
 * Tests a component that swaps a mesh's glass between an inside and an outside material, on a mesh
 * with one material or in one slot of several. Each test calls Build, which makes a new object and
 * runs the component once, so the outside material is expected before any explicit change. An
 * index that fits no slot must leave the materials alone and log an error.
 */
#include "game/vehicle/GlassMatChanger.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "support/CoreFixture.h"

namespace {

class GlassMatChangerTest : public coretest::CoreFixture {
protected:
    void Build(std::vector<engine::MaterialRef> slots, bool multi, int index) {
        eng();
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        mesh = bus->AddComponent<engine::MeshRenderer>();
        mesh->SetSharedMaterials(std::move(slots));
        changer = bus->AddComponent<game::GlassMatChanger>();
        changer->Glass_Inside = inside;
        changer->Glass_Outside = outside;
        changer->Glass_Mesh = mesh;
        changer->isMeshMultiMat = multi;
        changer->GlassIndex = index;
        // The fields have to be set before this run, because it already applies the outside
        // material to the mesh.
        RunMarked(1);
    }
    engine::MaterialRef inside = std::make_shared<engine::Material>();
    engine::MaterialRef outside = std::make_shared<engine::Material>();
    engine::MaterialRef paint = std::make_shared<engine::Material>();
    engine::MaterialRef chrome = std::make_shared<engine::Material>();
    engine::MeshRenderer* mesh = nullptr;
    game::GlassMatChanger* changer = nullptr;
};

TEST_F(GlassMatChangerTest, ASingleMaterialMeshSwapsItsMaterial) {
    Build({paint}, false, 0);
    EXPECT_EQ(mesh->sharedMaterial(), outside);  // from the first run on
    changer->ChangeGlassTo_Inside();
    EXPECT_EQ(mesh->sharedMaterial(), inside);
    changer->ChangeGlassTo_Outside();
    EXPECT_EQ(mesh->sharedMaterial(), outside);
}

TEST_F(GlassMatChangerTest, AMultiMaterialMeshSwapsOnlyTheGlassSlot) {
    // Slot 1 starts as chrome, so its replacement can be told from the paint in slots 0 and 2.
    Build({paint, chrome, paint}, true, 1);
    EXPECT_EQ(mesh->sharedMaterials(), (std::vector<engine::MaterialRef>{paint, outside, paint}));
    changer->ChangeGlassTo_Inside();
    EXPECT_EQ(mesh->sharedMaterials(), (std::vector<engine::MaterialRef>{paint, inside, paint}));
}

TEST_F(GlassMatChangerTest, AGlassSlotOutsideTheMeshIsRefused) {
    // With three slots the valid indexes are 0 to 2, so 3 and -1 are the nearest misses at either
    // end.
    for (int index : {3, -1}) {
        SCOPED_TRACE(index);
        Build({paint, chrome, paint}, true, index);
        // Counted after Build, so that only the error from ChangeGlassTo_Inside makes the
        // difference of one.
        int errors = log_.Count(engine::LogLevel::Error);
        changer->ChangeGlassTo_Inside();
        EXPECT_EQ(log_.Count(engine::LogLevel::Error), errors + 1);
        EXPECT_EQ(mesh->sharedMaterials(),
                  (std::vector<engine::MaterialRef>{paint, chrome, paint}));
        EXPECT_TRUE(log_.Contains("outside the mesh's 3 material slots"));
    }
}

}  // namespace
