/*
 * Builds navigation meshes from boxes and triangles and checks them through NavigationSystem
 * queries. Surfaces and geometry are put together under an inactive root, and activating it
 * triggers the build unless buildOnEnable is off. SamplePosition then tells whether walkable
 * ground lies near a point, and CalculatePath, wrapped by PathLength, whether and how far one can
 * walk. Geometry changed after a build has no effect until BuildNavMesh runs again, so tests that
 * alter it rebuild before they query.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::NavigationSystem;
using engine::NavMeshGeometry;
using engine::NavMeshSurface;
using engine::Vector3;

namespace {

class NavMeshSurfaceTest : public ::testing::Test {
protected:
    // The engine takes its paths from dir_, which works because dir_ is declared, and so
    // constructed, before eng_.
    NavMeshSurfaceTest() : eng_({dir_.path(), dir_.path() / "data"}) {}

    GameObject* MakeBox(GameObject* parent, const char* name, Vector3 pos, Vector3 size,
                        NavMeshGeometry::Area area) {
        // A null parent makes a top-level object, used for geometry that must lie outside the
        // surface's own hierarchy.
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(pos);
        auto* g = o->AddComponent<NavMeshGeometry>();
        g->size = size;
        g->area = area;
        return o;
    }
    // A surface with a 30 x 30 m floor whose top is at y = 0.
    NavMeshSurface* MakeGround(bool buildNow = true) {
        root_ = GameObject::Create("Ground");
        root_->SetActive(false);
        auto* s = root_->AddComponent<NavMeshSurface>();
        MakeBox(root_, "Floor", {0, -0.1f, 0}, {30, 0.2f, 30}, NavMeshGeometry::Area::Walkable);
        // Passing false leaves the root inactive, so a test can still set surface fields or add
        // boxes that the first build must take into account; the test then activates root_ itself.
        if (buildNow) root_->SetActive(true);
        return s;
    }
    float PathLength(Vector3 a, Vector3 b, NavigationSystem::PathStatus* status = nullptr) {
        std::vector<Vector3> corners;
        // Asks for agent type 0, the one the ground surfaces here serve.
        auto st = NavigationSystem::Current().CalculatePath(a, b, 0, &corners);
        // A partial path also has corners and therefore a length, so callers that care whether the
        // goal is reached must ask for the status.
        if (status) *status = st;
        float sum = 0;
        for (size_t k = 1; k < corners.size(); ++k)
            sum += Vector3::Distance(corners[k - 1], corners[k]);
        // -1 stands for no path, which a sum could not show: a path with a single corner has
        // length 0.
        return corners.empty() ? -1.0f : sum;
    }

    testing_support::TempDir dir_;
    engine::Engine eng_;
    GameObject* root_ = nullptr;
};

TEST_F(NavMeshSurfaceTest, BuildsWhenEnabledAndRemovesItsMeshWhenDisabled) {
    NavMeshSurface* s = MakeGround();
    ASSERT_TRUE(s->hasData());
    EXPECT_GE(s->lastBuild().polygons, 1);
    Vector3 hit;
    // The point hangs 1 m above the floor and the search reaches 2 m, so the hit has to be pulled
    // down to about y = 0.
    ASSERT_TRUE(NavigationSystem::Current().SamplePosition({3, 1, 4}, 2, 0, &hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.15f);

    root_->SetActive(false);
    EXPECT_FALSE(s->hasData());
    // No other surface exists, so a hit here would mean that the old mesh outlived its surface.
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({3, 1, 4}, 2, 0, &hit));

    root_->SetActive(true);
    EXPECT_TRUE(s->hasData());
}

TEST_F(NavMeshSurfaceTest, BuildOnEnableOffWaitsForARequest) {
    NavMeshSurface* s = MakeGround(false);
    // Has to be set before activation, since that is when the surface decides whether to build.
    s->buildOnEnable = false;
    root_->SetActive(true);
    EXPECT_FALSE(s->hasData());
    EXPECT_TRUE(s->BuildNavMesh());
    EXPECT_TRUE(s->hasData());
}

TEST_F(NavMeshSurfaceTest, RebuildAfterAddingAnObstacleRoutesAroundIt) {
    NavMeshSurface* s = MakeGround();
    float straight = PathLength({-8, 0, 0}, {8, 0, 0});
    EXPECT_NEAR(straight, 16.0f, 0.2f);

    MakeBox(root_, "Wall", {0, 1, 0}, {2, 2, 12}, NavMeshGeometry::Area::Obstacle);
    // Not part of the mesh until it is rebuilt.
    EXPECT_NEAR(PathLength({-8, 0, 0}, {8, 0, 0}), straight, 0.2f);

    ASSERT_TRUE(s->BuildNavMesh());
    std::vector<Vector3> corners;
    // The status is checked on its own because a partial path that ends at the wall would also
    // have a length.
    ASSERT_EQ(NavigationSystem::Current().CalculatePath({-8, 0, 0}, {8, 0, 0}, 0, &corners),
              NavigationSystem::PathStatus::Complete);
    float around = PathLength({-8, 0, 0}, {8, 0, 0});
    // Around the 12 m wall: at least via its end plus the agent radius.
    EXPECT_GT(around, 2.0f * std::sqrt(8.0f * 8.0f + 6.5f * 6.5f) - 0.5f);
    for (const Vector3& c : corners)
        EXPECT_FALSE(std::fabs(c.x) < 1.0f && std::fabs(c.z) < 6.0f)
            << "corner inside the wall at " << c.x << ", " << c.z;
}

TEST_F(NavMeshSurfaceTest, GeometryGatheredElsewhereIsBuiltWithItsOwn) {
    NavMeshSurface* s = MakeGround(false);
    s->buildOnEnable = false;
    root_->SetActive(true);
    // Geometry that is not under the surface: a second floor and a wall on the first.
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // Spans x = 25 to 55 while the main floor ends at x = 15, so a hit at x = 40 can come from the
    // annex alone.
    MakeBox(elsewhere, "Annex", {40, -0.1f, 0}, {30, 0.2f, 30}, NavMeshGeometry::Area::Walkable);
    MakeBox(elsewhere, "Wall", {0, 1, 0}, {2, 2, 12}, NavMeshGeometry::Area::Obstacle);
    GameObject* hidden = MakeBox(elsewhere, "Hidden", {0, -0.1f, 60}, {10, 0.2f, 10},
                                 NavMeshGeometry::Area::Walkable);
    // Deactivated before gathering, which skips inactive objects; the sample at z = 60 further
    // down proves that it was left out.
    hidden->SetActive(false);
    NavigationSystem::BuildSource extra;
    NavMeshSurface::GatherGeometry(*elsewhere, extra);
    EXPECT_EQ(extra.obstacleBoxes.size(), 1u);
    // There is one obstacle flag per triangle and three indices per triangle, so the two arrays
    // must grow in step or flags would apply to the wrong triangles.
    EXPECT_EQ(extra.obstacleTriangle.size(), extra.indices.size() / 3);

    ASSERT_TRUE(s->BuildNavMeshWith(extra));
    Vector3 hit;
    EXPECT_TRUE(NavigationSystem::Current().SamplePosition({3, 0, 4}, 0.5f, 0, &hit));  // its own
    EXPECT_TRUE(
        NavigationSystem::Current().SamplePosition({40, 0, 4}, 0.5f, 0, &hit));  // the annex
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({0, 0, 60}, 0.5f, 0, &hit));
    // The floor belongs to the surface and the wall to the extra source. A detour of more than 20
    // m shows that both went into one mesh, as the straight way is 16 m.
    EXPECT_GT(PathLength({-8, 0, 0}, {8, 0, 0}), 20.0f);  // round the wall
    // A plain rebuild forgets what was handed in.
    ASSERT_TRUE(s->BuildNavMesh());
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({40, 0, 4}, 0.5f, 0, &hit));
}

TEST_F(NavMeshSurfaceTest, ObstacleFootprintLeavesNoIslandInsideOrOnTop) {
    NavMeshSurface* s = MakeGround(false);
    MakeBox(root_, "Building", {0, 2, 0}, {8, 4, 8}, NavMeshGeometry::Area::Obstacle);
    root_->SetActive(true);
    ASSERT_TRUE(s->hasData());
    Vector3 hit;
    // The closest ground to the middle of the building is outside its walls.
    ASSERT_TRUE(NavigationSystem::Current().SamplePosition({0, 0, 0}, 10, 0, &hit));
    // The footprint is a square with half side 4, so the larger of |x| and |z| tells whether the
    // point is outside it. The extra 0.4 m covers the clearance kept for the agent's body.
    EXPECT_GE(std::max(std::fabs(hit.x), std::fabs(hit.z)), 4.0f + 0.4f);
    // Nothing on the roof either.
    ASSERT_TRUE(NavigationSystem::Current().SamplePosition({0, 4, 0}, 10, 0, &hit));
    // The query starts at roof height, 4 m up. A walkable roof would be the nearest hit, so a low
    // y proves that there is none.
    EXPECT_LT(hit.y, 0.5f);
}

TEST_F(NavMeshSurfaceTest, WalkableGeometryFromAnInactiveChildOrDisabledComponentIsLeftOut) {
    NavMeshSurface* s = MakeGround(false);
    GameObject* wall =
        MakeBox(root_, "Wall", {0, 1, 0}, {2, 2, 40}, NavMeshGeometry::Area::Obstacle);
    wall->SetActive(false);
    root_->SetActive(true);
    EXPECT_NEAR(PathLength({-8, 0, 0}, {8, 0, 0}), 16.0f, 0.2f);

    wall->SetActive(true);
    // The object is active now and its component alone is disabled, which separates this case from
    // the inactive object above.
    wall->GetComponent<NavMeshGeometry>()->SetEnabled(false);
    ASSERT_TRUE(s->BuildNavMesh());
    EXPECT_NEAR(PathLength({-8, 0, 0}, {8, 0, 0}), 16.0f, 0.2f);

    wall->GetComponent<NavMeshGeometry>()->SetEnabled(true);
    ASSERT_TRUE(s->BuildNavMesh());
    NavigationSystem::PathStatus status;
    PathLength({-8, 0, 0}, {8, 0, 0}, &status);
    // The wall runs past both ends of the floor: the far side cannot be reached.
    EXPECT_EQ(status, NavigationSystem::PathStatus::Partial);
}

TEST_F(NavMeshSurfaceTest, TriangleMeshGroundAndSlopeLimit) {
    GameObject* o = GameObject::Create("Ramp");
    o->SetActive(false);
    auto* s = o->AddComponent<NavMeshSurface>();
    auto* g = o->AddComponent<NavMeshGeometry>();
    g->shape = NavMeshGeometry::Shape::Mesh;
    // A flat 10 x 10 quad (clockwise seen from above) and a 60-degree slope beside it.
    float rise = 10.0f * std::tan(60.0f * 3.14159265f / 180.0f);
    // The slope repeats the two corners at x = 10 instead of sharing them, so vertices 0 to 3 form
    // the flat quad and 4 to 7 the slope.
    g->vertices = {{0, 0, 0},  {0, 0, 10},  {10, 0, 10},    {10, 0, 0},
                   {10, 0, 0}, {10, 0, 10}, {20, rise, 10}, {20, rise, 0}};
    g->triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    o->SetActive(true);
    ASSERT_TRUE(s->hasData());
    Vector3 hit;
    EXPECT_TRUE(NavigationSystem::Current().SamplePosition({5, 0, 5}, 0.5f, 0, &hit));
    // The middle of the slope, about (15, 8.7, 5). The flat quad ends 5 m away in x, far beyond
    // the 0.5 m reach, so a hit would have to come from the slope.
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({15, rise / 2, 5}, 0.5f, 0, &hit));
}

TEST_F(NavMeshSurfaceTest, FailedBuildsSayWhy) {
    struct Case {
        const char* name;
        bool obstacleOnly;
        // Used by the mesh case alone; the obstacle case carries -1 as a filler that is not read.
        int badIndex;
        const char* message;
    };
    const Case cases[] = {
        {"OnlyObstacles", true, -1, "no walkable geometry"},
        {"BadIndex", false, 7, "outside the 3 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case, so a message logged by the first case cannot satisfy the
        // checks of the second.
        engine::LogCapture log;
        GameObject* o = GameObject::Create(c.name);
        o->SetActive(false);
        auto* s = o->AddComponent<NavMeshSurface>();
        auto* g = o->AddComponent<NavMeshGeometry>();
        if (c.obstacleOnly) {
            g->area = NavMeshGeometry::Area::Obstacle;
        } else {
            g->shape = NavMeshGeometry::Shape::Mesh;
            g->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
            // Three vertices allow indices 0 to 2, so 7 must be refused instead of reading past
            // the array.
            g->triangles = {0, 1, c.badIndex};
        }
        // Activation returns nothing, so a failed build shows up through hasData and the log,
        // which names the object to help find it in a scene.
        o->SetActive(true);
        EXPECT_FALSE(s->hasData());
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(log.Contains(std::string("NavMeshSurface on '") + c.name + "'"));
    }
}

TEST_F(NavMeshSurfaceTest, AgentTypesUseOnlyTheirOwnSurfaces) {
    NavMeshSurface* people = MakeGround();
    (void)people;
    GameObject* road = GameObject::Create("Road");
    road->SetActive(false);
    auto* roadSurface = road->AddComponent<NavMeshSurface>();
    // Agent type and radius are set while the road is inactive, because the build on activation
    // uses them.
    roadSurface->agentType = 1;
    roadSurface->agentRadius = 1.0f;
    MakeBox(road, "Lane", {50, -0.1f, 0}, {20, 0.2f, 6}, NavMeshGeometry::Area::Walkable);
    road->SetActive(true);
    ASSERT_TRUE(roadSurface->hasData());

    Vector3 hit;
    EXPECT_TRUE(NavigationSystem::Current().SamplePosition({50, 0, 0}, 1, 1, &hit));
    // The same point is asked for type 0, and the line after asks type 1 about the ordinary floor,
    // so separation is checked in both directions.
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({50, 0, 0}, 1, 0, &hit));
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({0, 0, 0}, 1, 1, &hit));

    GameObject* car = GameObject::Create("Car");
    car->transform().SetPosition({45, 0, 0});
    // Inactive before the agent is added, so the agent is not enabled until its type is set.
    car->SetActive(false);
    auto* agent = car->AddComponent<engine::NavMeshAgent>();
    agent->agentType = 1;
    car->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    agent->agentType = 0;
    // Switching off and on makes the agent look for a mesh again with its new type; at x = 45
    // there is none for type 0.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_FALSE(agent->isOnNavMesh());
}

TEST_F(NavMeshSurfaceTest, SmallTilesCoverALargeArea) {
    NavMeshSurface* s = MakeGround(false);
    s->tileSize = 32;
    s->cellSize = 0.3f;
    root_->SetActive(true);
    ASSERT_TRUE(s->hasData());
    EXPECT_GT(s->lastBuild().tiles, 4);
    // Paths cross tile borders.
    EXPECT_NEAR(PathLength({-13, 0, -13}, {13, 0, 13}), std::sqrt(2.0f) * 26.0f, 0.5f);
}

TEST_F(NavMeshSurfaceTest, BuildsFromListedObjectsElsewhereInTheWorld) {
    // Two floors with a gap between them, and a bridge, none under the surface.
    GameObject* west = GameObject::Create("West");
    MakeBox(west, "Floor", {-10, -0.1f, 0}, {12, 0.2f, 12}, NavMeshGeometry::Area::Walkable);
    GameObject* east = GameObject::Create("East");
    MakeBox(east, "Floor", {10, -0.1f, 0}, {12, 0.2f, 12}, NavMeshGeometry::Area::Walkable);
    // Reaches from x = -4.5 to 4.5 and so overlaps both floors, which end at -4 and 4, by half a
    // metre. Without that overlap, clearance at the edges could separate them.
    GameObject* bridge =
        MakeBox(nullptr, "Bridge", {0, -0.1f, 0}, {9, 0.2f, 2}, NavMeshGeometry::Area::Walkable);
    MakeBox(nullptr, "Far", {0, -0.1f, 40}, {6, 0.2f, 6}, NavMeshGeometry::Area::Walkable);

    root_ = GameObject::Create("Surface");
    root_->SetActive(false);
    auto* s = root_->AddComponent<NavMeshSurface>();
    // Listing the bridge itself, not a parent, shows that a source's own geometry is read as well
    // as that of its children.
    s->sources = {west, east, bridge};
    root_->SetActive(true);
    ASSERT_TRUE(s->hasData());
    NavigationSystem::PathStatus status;
    float across = PathLength({-12, 0, 3}, {12, 0, 3}, &status);
    EXPECT_EQ(status, NavigationSystem::PathStatus::Complete);
    // The ends lie at z = 3 but the bridge covers z = -1 to 1, so the route has to bend inwards
    // and exceeds the straight 24 m.
    EXPECT_GT(across, 24.0f);  // by way of the bridge, not straight
    Vector3 hit;
    EXPECT_FALSE(NavigationSystem::Current().SamplePosition({0, 0, 40}, 2, 0, &hit))
        << "an object not listed was built in";

    // An inactive source is left out: the bridge gone, no way across.
    bridge->SetActive(false);
    ASSERT_TRUE(s->BuildNavMesh());
    PathLength({-12, 0, 3}, {12, 0, 3}, &status);
    EXPECT_NE(status, NavigationSystem::PathStatus::Complete);
}

TEST_F(NavMeshSurfaceTest, DestroyingTheSurfaceRemovesItsMesh) {
    NavMeshSurface* s = MakeGround();
    ASSERT_TRUE(s->hasData());
    eng_.world().Destroy(*root_);
    // Destroy queues the object and this frame carries it out, taking the surface out of the
    // navigation system.
    eng_.RunFrames(1, 0.02f);
    EXPECT_EQ(NavigationSystem::Current().SurfaceCount(), 0);
}

}  // namespace
