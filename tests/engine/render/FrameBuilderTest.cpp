/*
 * Checks how the scene's cameras, meshes, lights, skies and effects turn into the RenderList that
 * is to be drawn. Each test sets up a small scene with MakeCamera and MakeBox, calls Build and
 * reads the views, batches and statistics of the result, so no frame has to run. The quality level
 * and the fog switch are set through static calls and not on the scene's objects, so tests that
 * depend on a level set it themselves before they build.
 */
#include "engine/render/FrameBuilder.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sky.h"
#include "support/CoreFixture.h"

namespace {

using engine::GameObject;
using engine::RenderList;
using engine::Vector3;

class RenderFrameBuilderTest : public coretest::CoreFixture {
protected:
    // The materials file is written here, before a test first calls eng(), so that the names are
    // there when MakeBox asks for them.
    void SetUp() override {
        CoreFixture::SetUp();
        WriteFile("materials/M.json", R"({"materials": {
            "Red": {"color": "#ff0000"}, "Blue": {"color": "#0000ff"},
            "Glass": {"shader": "Transparent", "color": [1, 1, 1, 0.5]},
            "Rainy": {"shader": "Sky", "fogColor": "#808080", "fogDensity": 0.02},
            "Snowy": {"shader": "Sky", "fogColor": "#ffffff", "fogDensity": 0.01}}})");
    }
    engine::Camera* MakeCamera(const char* name, Vector3 at = {0, 2, -10}, int depth = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<engine::Camera>();
        c->depth = depth;
        return c;
    }
    // No mesh is set, so the boxes share the filter's default one. With the material found by name
    // and shared too, boxes of one colour can go into one batch.
    GameObject* MakeBox(const char* name, Vector3 at, const char* material) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            eng().Subsystem<engine::RenderAssets>().FindMaterial(material));
        return go;
    }
    // Starts from an empty list each time, so the counts belong to this build alone.
    RenderList Build() {
        RenderList l;
        engine::FrameBuilder::Build(l, 1280, 720);
        return l;
    }
};

TEST_F(RenderFrameBuilderTest, EnabledCamerasDrawInDepthOrder) {
    eng();
    // Made in the opposite order to their depths, so the order of the views cannot come from the
    // order of creation.
    MakeCamera("Late", {0, 2, -10}, 2);
    MakeCamera("Early", {0, 2, -10}, -1);
    MakeCamera("Off", {0, 2, -10}, 0)->SetEnabled(false);
    // The second way to be left out: this camera is enabled, but its object is inactive.
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<engine::Camera>();
    hidden->SetActive(false);
    RenderList l = Build();
    ASSERT_EQ(l.views.size(), 2u);
    EXPECT_EQ(l.views[0].camera->gameObject()->name, "Early");
    EXPECT_EQ(l.views[1].camera->gameObject()->name, "Late");
    EXPECT_EQ(engine::Camera::main()->gameObject()->name, "Early");
}

TEST_F(RenderFrameBuilderTest, SameMeshAndMaterialDrawAsOneInstancedBatch) {
    eng();
    MakeCamera("Cam");
    // The boxes stand at x -5 to 4, all in view, and share mesh and material, so they must end as
    // one batch with ten model matrices.
    for (int k = 0; k < 10; ++k) MakeBox("Red", {static_cast<float>(k) - 5, 0, 5}, "Red");
    MakeBox("Blue", {0, 3, 5}, "Blue");
    // The nearer glass box is made first, so the far-to-near order must come from sorting: they
    // lie 12 m and 40 m ahead of the camera at z -10.
    MakeBox("NearGlass", {0, 0, 2}, "Glass");
    MakeBox("FarGlass", {0, 0, 30}, "Glass");
    RenderList l = Build();
    ASSERT_EQ(l.views.size(), 1u);
    const RenderList::View& v = l.views[0];
    ASSERT_EQ(v.opaque.size(), 2u);
    EXPECT_EQ(v.opaque[0].models.size(), 10u);
    EXPECT_EQ(v.opaque[1].material->name, "Blue");
    ASSERT_EQ(v.transparent.size(), 2u);
    EXPECT_GT(v.transparent[0].sortDistance, v.transparent[1].sortDistance) << "far to near";
    // Ten red, one blue and two glass boxes make 13 drawn. The 11 instances are the ten red and
    // the blue; the glass boxes are not counted there.
    EXPECT_EQ(l.stats.drawn, 13);
    EXPECT_EQ(l.stats.instances, 11);
}

TEST_F(RenderFrameBuilderTest, ThingsOutOfViewOrPastTheDrawDistanceAreCulled) {
    eng();
    engine::Camera* cam = MakeCamera("Cam", {0, 2, 0});
    MakeBox("Ahead", {0, 0, 20}, "Red");
    // Culled in every case, since it lies behind the camera; the cases differ only in whether the
    // box at 200 m is drawn.
    MakeBox("Behind", {0, 0, -20}, "Red");
    MakeBox("Far", {0, 0, 200}, "Red");
    struct Case {
        int quality;
        // The camera's own limit, which works together with the level's: the nearer of the two
        // wins. In the last row, level 3 would show the box at 200 m, but a far plane of 100 m
        // cuts it.
        float far;
        int drawn;
    };
    // Level 1 draws 150 m, level 3 everything the camera reaches.
    const Case cases[] = {{1, 1000, 1}, {2, 1000, 2}, {3, 1000, 2}, {3, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("quality " + std::to_string(c.quality) + " far " + std::to_string(c.far));
        engine::QualitySettings::SetQualityLevel(c.quality);
        cam->farClipPlane = c.far;
        RenderList l = Build();
        EXPECT_EQ(l.stats.drawn, c.drawn);
        // Each of the three boxes is either drawn or culled, so the two counts add up to 3.
        EXPECT_EQ(l.stats.culled, 3 - c.drawn);
    }
}

TEST_F(RenderFrameBuilderTest, CamerasSkipLayersOutsideTheirMask) {
    eng();
    engine::Camera* cam = MakeCamera("Cam");
    MakeBox("World", {0, 0, 5}, "Red");
    MakeBox("Minimap", {1, 0, 5}, "Red")->layer = 5;
    // Clears bit 5 and keeps the others, so only the box on layer 5 is skipped. The -1 further
    // down has every bit set and brings it back.
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(Build().stats.drawn, 1);
    cam->cullingMask = -1;
    EXPECT_EQ(Build().stats.drawn, 2);
}

TEST_F(RenderFrameBuilderTest, TheLastEnabledSkyShowsWithItsFog) {
    eng();
    MakeCamera("Cam");
    auto& assets = eng().Subsystem<engine::RenderAssets>();
    EXPECT_EQ(Build().sky->shader, engine::ShaderKind::Sky) << "a default sky without data";
    GameObject* rain = GameObject::Create("RainSky");
    rain->AddComponent<engine::Sky>()->material = assets.FindMaterial("Rainy");
    // Off and on again enables the sky afresh once its material is set, and makes it the latest
    // one enabled. The same is done for the snow after it, so the snow wins.
    rain->SetActive(false);
    rain->SetActive(true);
    GameObject* snow = GameObject::Create("SnowSky");
    snow->AddComponent<engine::Sky>()->material = assets.FindMaterial("Snowy");
    snow->SetActive(false);
    snow->SetActive(true);
    RenderList l = Build();
    EXPECT_EQ(l.sky->name, "Snowy");
    EXPECT_FLOAT_EQ(l.fogDensity, 0.01f);
    // The rain sky is still enabled, so it takes over again with its own fog density of 0.02, not
    // the default sky.
    snow->SetActive(false);
    l = Build();
    EXPECT_EQ(l.sky->name, "Rainy");
    EXPECT_FLOAT_EQ(l.fogDensity, 0.02f);
    EXPECT_EQ(engine::RenderSettings::skybox()->name, "Rainy");
    // Switches fog off although the rain sky that still shows has a fog density.
    engine::RenderSettings::SetFog(false);
    EXPECT_FALSE(Build().fog);
}

TEST_F(RenderFrameBuilderTest, ShadowsNeedTheQualityLevelAndTheLight) {
    eng();
    MakeCamera("Cam");
    GameObject* sun = GameObject::Create("Sun");
    // A pitch of 50 degrees tilts the light's forward axis down to y = -sin(50), about -0.77,
    // which is under the -0.5 checked below.
    sun->transform().SetEulerAngles({50, 0, 0});
    auto* light = sun->AddComponent<engine::Light>();
    // The light stays as it was added and only the level changes: at 1 the sun is there without
    // shadows, at 3 it has them.
    engine::QualitySettings::SetQualityLevel(1);
    RenderList l = Build();
    EXPECT_TRUE(l.sun.present);
    EXPECT_FALSE(l.sun.shadows);
    EXPECT_LT(l.sun.direction.y, -0.5f) << "the sun shines downwards";
    engine::QualitySettings::SetQualityLevel(3);
    EXPECT_TRUE(Build().sun.shadows);
    EXPECT_FALSE(Build().quality.vertexLighting) << "the best level lights every pixel";
    EXPECT_EQ(Build().quality.shadowTaps, 4);
    // The other half of the condition: the level still allows shadows, but the light asks for
    // none.
    light->shadows = engine::LightShadows::None;
    EXPECT_FALSE(Build().sun.shadows);
    // A level out of range is refused with a log line and leaves the current one alone; it is not
    // clamped.
    engine::QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 3);
    EXPECT_TRUE(log_.Contains("level 7 refused"));
}

TEST_F(RenderFrameBuilderTest, ParticlesAndLinesBecomeCameraFacingTriangles) {
    eng();
    MakeCamera("Cam");
    GameObject* fx = GameObject::Create("Sparks");
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    // Emits at once, so there are particles to draw without running any time.
    ps->Emit(5);
    GameObject* line = GameObject::Create("Path");
    auto* lr = line->AddComponent<engine::LineRenderer>();
    lr->positions = {{0, 0, 0}, {0, 0, 5}, {5, 0, 10}};
    RenderList l = Build();
    ASSERT_EQ(l.views[0].strips.size(), 2u);
    // Each particle is a quad of two triangles, 6 vertices, so 5 particles give 30. The line's 3
    // points make 2 segments of 6 vertices, which gives 12.
    EXPECT_EQ(l.views[0].strips[0].vertices.size(), 5u * 6u);
    EXPECT_EQ(l.views[0].strips[1].vertices.size(), 2u * 6u);
    EXPECT_EQ(l.stats.particles, 5);
}

TEST_F(RenderFrameBuilderTest, OpaqueBatchesDrawNearToFarInBands) {
    eng();
    MakeCamera("Cam", {0, 2, -10});
    // The farther box is made first, so drawing the blue one first has to come from distance: 10 m
    // against 70 m along the view.
    MakeBox("Far", {0, 0, 60}, "Red");
    MakeBox("Near", {0, 0, 0}, "Blue");
    RenderList l = Build();
    ASSERT_EQ(l.views.front().opaque.size(), 2u);
    EXPECT_EQ(l.views.front().opaque[0].material->name, "Blue");
    EXPECT_EQ(l.views.front().opaque[1].material->name, "Red");
}

TEST_F(RenderFrameBuilderTest, OnlyTheClustersOfABigMeshInViewAreDrawn) {
    eng();
    // A strip of squares 20 m ahead, from 500 m left to 500 m right, cut into 50 m cells.
    auto mesh = std::make_shared<engine::Mesh>();
    // A hundred squares 10 m apart, from x -500 to 490. Five fall into each 50 m cell, hence the
    // 20 clusters expected below.
    for (int k = -50; k < 50; ++k) {
        float x = static_cast<float>(k) * 10.0f;
        // Read before the four corners are added, so it is the index of the first of them.
        uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (auto [dx, dz] :
             {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
            engine::Mesh::Vertex v;
            v.position = {x + dx, 0, 20 + dz};
            mesh->vertices.push_back(v);
        }
        for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) mesh->indices.push_back(base + i);
    }
    // One slot over all 600 indices. It is set before the cut because clusters are made slot by
    // slot.
    mesh->subMeshes = {{0, static_cast<uint32_t>(mesh->indices.size())}};
    mesh->CutIntoCells(50);
    ASSERT_EQ(mesh->clusters.size(), 20u);
    MakeCamera("Cam", {0, 2, 0});
    GameObject* strip = MakeBox("Strip", {0, 0, 0}, "Red");
    // Replaces the filter's default mesh with the strip; the renderer's material stays.
    strip->GetComponent<engine::MeshFilter>()->SetMesh(mesh);
    RenderList l = Build();
    const auto& opaque = l.views.front().opaque;
    ASSERT_FALSE(opaque.empty());
    uint32_t drawn = 0;
    for (const auto& b : opaque) {
        ASSERT_GT(b.indexCount, 0u) << "a part of the slot";
        drawn += b.indexCount;
        // At 20 m the view reaches about 20 * tan(30) * 16 / 9, or 20.5 m, to each side. Cells are
        // drawn or dropped whole, so some corners lie beyond that, but 120 m leaves ample room for
        // them.
        for (uint32_t i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
            EXPECT_LT(std::abs(mesh->vertices[mesh->indices[i]].position.x), 120.0f)
                << "off screen at 60 degrees";
    }
    // Neighbouring cells in view are one draw.
    EXPECT_EQ(opaque.size(), 1u);
    // Fewer than 300 of the 600 indices, so culling by cluster has saved at least half the strip.
    EXPECT_LT(drawn, mesh->indices.size() / 2);
    EXPECT_GT(l.stats.clustersCulled, 10);
    EXPECT_EQ(l.stats.triangles, drawn / 3);
}

TEST_F(RenderFrameBuilderTest, OnlyWhatLiesInTheShadowMapsBoxCastsIntoIt) {
    eng();
    MakeCamera("Cam", {0, 2, -10});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 0, 0});
    sun->AddComponent<engine::Light>();
    engine::QualitySettings::SetQualityLevel(3);  // shadows over 90 m
    MakeBox("Near", {0, 0, 10}, "Red");
    // A different material keeps this box in a batch of its own, so that castShadows can be
    // checked for each box. It lies 410 m ahead, which level 3 still draws.
    MakeBox("Far", {0, 0, 400}, "Blue");
    RenderList l = Build();
    ASSERT_TRUE(l.sun.shadows);
    const auto& opaque = l.views.front().opaque;
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0].material->name, "Red");
    EXPECT_TRUE(opaque[0].castShadows);
    EXPECT_FALSE(opaque[1].castShadows) << "400 m away, drawn but outside the shadow box";
}

}  // namespace
