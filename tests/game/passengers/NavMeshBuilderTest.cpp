/*
 * Checks when the builder bakes a walkable mesh, which geometry goes into it, and when it bakes
 * again. The fixture lays out the sources and a helper makes a configured builder; the tests then
 * count bakes with builds() and probe the result by sampling points on the mesh. Together they
 * cover a fixed region, no region, a region that follows another object, and a builder with no
 * surface.
 */
#include "game/passengers/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/GameObject.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::NavigationSystem;
using engine::NavMeshGeometry;
using engine::Vector3;

// Two pavement blocks of a "city" 100 m apart and a builder that takes
// geometry from the city by path, round a region.
class NavMeshBuilderTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* city = GameObject::Create("City");
        Slab(GameObject::Create("BlockA", city), {0, 0, 0});
        Slab(GameObject::Create("BlockB", city), {100, 0, 0});
        GameObject* kiosk = GameObject::Create("Kiosk", city);
        auto* g = kiosk->AddComponent<NavMeshGeometry>();
        // The obstacle covers x and z from -1 to 1 and stands from y = 0 to 2, which cuts a hole
        // in BlockA round the origin.
        g->area = NavMeshGeometry::Area::Obstacle;
        g->center = {0, 1, 0};
        g->size = {2, 2, 2};
    }
    // A centre 0.05 below the ground and a thickness of 0.1 put the top at y = 0. The position
    // goes into the geometry's centre rather than the object's transform: BlockB's slab spans x
    // from 90 to 110.
    static void Slab(GameObject* o, Vector3 at) {
        auto* g = o->AddComponent<NavMeshGeometry>();
        g->center = at + Vector3{0, -0.05f, 0};
        g->size = {20, 0.1f, 20};
    }
    game::NavMeshBuilder* Builder(Vector3 at, Vector3 region, bool active = true) {
        GameObject* o = GameObject::Create("Baker");
        // Off until the surface, paths and region are set, since the builder bakes as soon as it
        // is enabled.
        o->SetActive(false);
        o->transform().SetPosition(at);
        auto* surface = o->AddComponent<engine::NavMeshSurface>();
        // The surface must not bake by itself, so that the mesh under test comes from the builder.
        surface->buildOnEnable = false;
        surface->agentRadius = 0.3f;
        auto* b = o->AddComponent<game::NavMeshBuilder>();
        b->Surface = surface;
        // The second path matches nothing in the scene; it must not keep the first from being
        // used.
        b->SourcePaths = {"City", "NoSuchObject"};
        b->RegionSize = region;
        o->SetActive(active);
        return b;
    }
    // A point counts as on the mesh when some of it lies within 0.5 m. The origin is still a fair
    // probe for the kiosk, whose edges are 1 m away.
    static bool OnMesh(Vector3 p) {
        Vector3 hit;
        return NavigationSystem::Current().SamplePosition(p, 0.5f, 0, &hit);
    }
};

TEST_F(NavMeshBuilderTest, BuildsWhenEnabledFromTheGeometryInsideItsRegionOnly) {
    // This region reaches 15 m each way from the origin, while BlockB only begins at x = 90.
    game::NavMeshBuilder* b = Builder({0, 0, 0}, {30, 10, 30});
    EXPECT_EQ(b->builds(), 1);
    EXPECT_TRUE(b->Surface->hasData());
    EXPECT_TRUE(OnMesh({5, 0, 5}));
    EXPECT_FALSE(OnMesh({100, 0, 0}));  // the far block is outside the region
    EXPECT_FALSE(OnMesh({0, 0, 0}));    // under the kiosk
    // An agent walks round the kiosk on it.
    GameObject* w = GameObject::Create("Walker");
    w->transform().SetPosition({-5, 0, 0});
    auto* agent = w->AddComponent<engine::NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // The straight line from x = -5 to 5 is exactly 10 m, so anything longer means a detour.
    EXPECT_GT(agent->remainingDistance(), 10.0f);  // around, not through
}

TEST_F(NavMeshBuilderTest, WithoutARegionItTakesEverySource) {
    // A region of zero size stands for no limit, not for an empty one.
    Builder({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(OnMesh({5, 0, 5}));
    EXPECT_TRUE(OnMesh({100, 0, 0}));
}

TEST_F(NavMeshBuilderTest, ARegionFollowsItsCentreAndRebuildsWhenItMoves) {
    // Made switched off, so that the centre and the rebuild flag are set before the first bake.
    game::NavMeshBuilder* b = Builder({0, 0, 0}, {30, 10, 30}, false);
    GameObject* stop = GameObject::Create("Stop");
    b->RegionCentre = stop;
    b->RebuildWhenMoved = true;
    b->gameObject()->SetActive(true);
    EXPECT_TRUE(OnMesh({5, 0, 5}));
    eng().RunFrames(3, 0.02f);
    EXPECT_EQ(b->builds(), 1);  // standing still: no rebuild
    stop->transform().SetPosition({100, 0, 0});
    eng().RunFrames(1, 0.02f);
    EXPECT_EQ(b->builds(), 2);
    // The new bake replaces the old mesh rather than adding to it.
    EXPECT_FALSE(OnMesh({5, 0, 5}));
    EXPECT_TRUE(OnMesh({100, 0, 5}));
    // Switched off and on again it builds once more; BuildNavMesh builds on demand.
    b->gameObject()->SetActive(false);
    // Switching the builder off also takes its mesh out of navigation.
    EXPECT_FALSE(OnMesh({100, 0, 5}));
    b->gameObject()->SetActive(true);
    EXPECT_EQ(b->builds(), 3);
    EXPECT_TRUE(b->BuildNavMesh());
    EXPECT_EQ(b->builds(), 4);
}

TEST_F(NavMeshBuilderTest, WithoutASurfaceItSaysSo) {
    // Opened before the component is added, so a message logged while it is being enabled would be
    // caught too.
    engine::LogCapture log;
    GameObject* o = GameObject::Create("Lonely");
    auto* b = o->AddComponent<game::NavMeshBuilder>();
    EXPECT_FALSE(b->BuildNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshBuilder on 'Lonely' has no Surface to build"));
}

}  // namespace
