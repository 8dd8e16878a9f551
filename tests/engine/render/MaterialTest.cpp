/*
 * Checks how materials are read from JSON, found by name, shared between renderers and copied for
 * one of them. The fixture writes a materials file, and the tests reach its entries through the
 * RenderAssets subsystem or through scene data. Identity matters throughout: a MaterialRef is
 * compared as a pointer to tell a shared instance from an own copy. Mistakes in the data surface
 * as a FieldError when a material is asked for directly, and as a failed load with a message when
 * a scene names it.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneManager.h"
#include "support/CoreFixture.h"

namespace {

using engine::MaterialRef;
using engine::MeshRenderer;

class RenderMaterialTest : public coretest::CoreFixture {
protected:
    // The base set-up comes first, then the file, and both come before a test first calls eng().
    // Glass sets shader, colour, texture and scale together, so one entry covers most keys.
    void SetUp() override {
        CoreFixture::SetUp();
        WriteFile("materials/Test.json", R"({"materials": {
            "Red": {"color": "#ff0000"},
            "Glass": {"shader": "Transparent", "color": [0.5, 0.6, 0.7, 0.3], "texture": "noise",
                      "textureScale": [0.5, 0.25]},
            "Sky": {"shader": "Sky", "skyTop": "#0000ff", "fogDensity": 0.02}}})");
    }
};

TEST_F(RenderMaterialTest, NamedMaterialsComeFromTheMaterialsFolder) {
    auto& assets = eng().Subsystem<engine::RenderAssets>();
    MaterialRef red = assets.FindMaterial("Red");
    EXPECT_FLOAT_EQ(red->color.r, 1.0f);
    EXPECT_FLOAT_EQ(red->color.g, 0.0f);
    EXPECT_EQ(red, assets.FindMaterial("Red")) << "one shared instance per name";
    MaterialRef glass = assets.FindMaterial("Glass");
    EXPECT_TRUE(glass->isTransparent());
    EXPECT_EQ(glass->mainTexture->name(), "noise");
    EXPECT_FLOAT_EQ(glass->mainTextureScale.y, 0.25f);
    EXPECT_EQ(assets.FindMaterial("Sky")->shader, engine::ShaderKind::Sky);
    EXPECT_FLOAT_EQ(assets.FindMaterial("Sky")->fogDensity, 0.02f);
    // The file written above has no "Default", so this name must resolve without it.
    EXPECT_EQ(assets.FindMaterial("Default")->shader, engine::ShaderKind::Lit);
}

TEST_F(RenderMaterialTest, BadDescriptionsAndUnknownNamesAreClearErrors) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A bad value, a misspelt key, a colour with too few digits and a missing texture. The second
    // row shows that unknown keys are refused and not skipped.
    const Case cases[] = {
        {R"({"shader": "Glossy"})", "unknown shader 'Glossy'"},
        {R"({"colour": "#ffffff"})", "\"colour\": unknown key"},
        {R"({"color": "#12"})", "expected a colour"},
        {R"({"texture": "nothing-like-this"})", "unknown texture 'nothing-like-this'"},
    };
    eng();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            engine::Material::FromJson("Bad", nlohmann::json::parse(c.json));
            // Reached only when nothing was thrown; without it, a description that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message must name the material as well as the fault, so that whoever edits the
            // data can find the entry.
            EXPECT_NE(std::string(e.what()).find("material 'Bad'"), std::string::npos) << e.what();
        }
    }
    try {
        eng().Subsystem<engine::RenderAssets>().FindMaterial("Purple");
        ADD_FAILURE() << "no error";
    } catch (const engine::FieldError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown material 'Purple'"), std::string::npos);
    }
}

TEST_F(RenderMaterialTest, SceneDataNamesMaterialsAndAnUnknownOneStopsTheLoad) {
    // The materials list mixes a name with a description written in place; its colour [0, 1, 0]
    // gives the green checked below.
    WriteScene("Good", R"({"objects": [{"name": "Box", "components": [
        {"type": "MeshFilter", "fields": {"shape": "Box"}},
        {"type": "MeshRenderer", "fields": {"materials": ["Red", {"color": [0, 1, 0]}]}}]}]})");
    // Uses the single "material" key instead of the list, so the error is checked for that way of
    // naming too.
    WriteScene("Bad", R"({"objects": [{"name": "Box", "components": [
        {"type": "MeshRenderer", "fields": {"material": "Purple"}}]}]})");
    WriteBuildList({"Good", "Bad"});
    Load("Good");
    auto* r = engine::GameObject::Find("Box")->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0]->name, "Red");
    EXPECT_FLOAT_EQ(r->sharedMaterials()[1]->color.g, 1.0f);
    std::string error;
    // LoadNow reports the fault by returning false and filling in the text; the FieldError does
    // not reach the caller.
    EXPECT_FALSE(eng().scenes().LoadNow("Bad", &error));
    EXPECT_NE(error.find("unknown material 'Purple'"), std::string::npos) << error;
    EXPECT_NE(error.find("material"), std::string::npos);
}

TEST_F(RenderMaterialTest, OwnCopiesRecolourOneRendererAndSharedOnesRecolourAll) {
    eng();
    MaterialRef red = eng().Subsystem<engine::RenderAssets>().FindMaterial("Red");
    auto* a = engine::GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = engine::GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(red);
    b->SetSharedMaterial(red);
    // The first call makes the renderer's own copy and later calls return that same copy, so a
    // change to it stays with this renderer.
    MaterialRef own = a->material();
    EXPECT_NE(own, red);
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    own->SetColor("_Color", engine::Color::White());
    // White would raise green to 1, so a 0 here shows that the shared red was not touched.
    EXPECT_FLOAT_EQ(b->sharedMaterial()->color.g, 0.0f) << "the other renderer keeps red";
    // Set on the shared instance, so it must show through b, which still uses it.
    red->SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_FLOAT_EQ(b->sharedMaterial()->mainTextureOffset.x, 0.5f);
    // Swapping in the shared material again and asking for an own copy makes a new one.
    a->SetSharedMaterial(red);
    EXPECT_NE(a->material(), red);
    // A property the material lacks is logged and otherwise ignored; nothing is thrown.
    red->SetColor("_Shininess", engine::Color::Black());
    EXPECT_TRUE(log_.Contains("no colour property '_Shininess'"));
}

TEST_F(RenderMaterialTest, CopiesOfAnObjectShareItsMaterials) {
    eng();
    engine::GameObject* go = engine::GameObject::Create("Bus");
    go->AddComponent<engine::MeshFilter>();
    auto* r = go->AddComponent<MeshRenderer>();
    // Made by hand and not in the materials file, so a copy that looked its materials up by name
    // could not find it. The pointer comparison below shows that the very same instance is passed
    // on.
    MaterialRef own = std::make_shared<engine::Material>("Paint");
    r->SetSharedMaterials({own, eng().Subsystem<engine::RenderAssets>().FindMaterial("Red")});
    engine::GameObject* copy = engine::Instantiate(*go, nullptr);
    auto* rc = copy->GetComponent<MeshRenderer>();
    ASSERT_EQ(rc->sharedMaterials().size(), 2u);
    EXPECT_EQ(rc->sharedMaterials()[0], own);
    EXPECT_EQ(rc->sharedMaterials()[1]->name, "Red");
}

}  // namespace
