/*
 * Checks how a NavMeshAgent plans, walks, stops and re-plans by running a real Engine frame by
 * frame over small floors made of boxes. A test makes the ground, puts an agent on it, sets a
 * destination, then steps eng_ by kDt and reads position, remaining distance and path state.
 * Planning results are read straight after SetDestination, Warp or BuildNavMesh, while movement
 * needs frames. The ground usually comes first, since an agent made without a mesh has to wait for
 * one. World and time scale are shared through the engine, so tests that loop over cases clean up
 * between them.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshGeometry;
using engine::NavMeshSurface;
using engine::Vector3;

namespace {

// Fixed step of 50 frames per second, so frame counts turn into time directly: 25 frames are 0.5 s
// and 60 are 1.2 s.
constexpr float kDt = 0.02f;

class NavMeshAgentTest : public ::testing::Test {
protected:
    NavMeshAgentTest() : eng_({dir_.path(), dir_.path() / "data"}) {}

    // Boxes are centred on their position: height 0.2 at y = -0.1 puts the top of the floor at y =
    // 0, where the agents are placed.
    void AddBox(GameObject* parent, Vector3 pos, Vector3 size, NavMeshGeometry::Area area) {
        GameObject* o = GameObject::Create("Box", parent);
        o->transform().SetPosition(pos);
        auto* g = o->AddComponent<NavMeshGeometry>();
        g->size = size;
        g->area = area;
    }
    // 30 x 30 m of floor (top at y = 0), optionally with a wall across the
    // straight line from x = -8 to x = 8.
    NavMeshSurface* MakeGround(bool wall) {
        ground_ = GameObject::Create("Ground");
        // The ground stays inactive while it is put together, because the surface builds its mesh
        // on activation. Were it active from the start, the build would run before the boxes
        // exist.
        ground_->SetActive(false);
        auto* s = ground_->AddComponent<NavMeshSurface>();
        AddBox(ground_, {0, -0.1f, 0}, {30, 0.2f, 30}, NavMeshGeometry::Area::Walkable);
        if (wall) AddBox(ground_, {0, 1, 0}, {2, 2, 10}, NavMeshGeometry::Area::Obstacle);
        ground_->SetActive(true);
        return s;
    }
    NavMeshAgent* MakeAgent(Vector3 pos, float speed = 3.5f) {
        GameObject* o = GameObject::Create("Walker");
        // The position is set before the component is added: the object is already active, so the
        // agent looks for the mesh from wherever the object stands at that moment.
        o->transform().SetPosition(pos);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->SetSpeed(speed);
        return a;
    }
    // Runs until the agent is within `reach` of its goal; returns the
    // remaining distance of every frame.
    std::vector<float> WalkUntil(NavMeshAgent* a, float reach, float maxSeconds = 30.0f) {
        std::vector<float> seen;
        // With the default 30 s this allows about 1500 frames. Running out of time is not reported
        // here, so callers check the final position themselves.
        for (int f = 0; f < static_cast<int>(maxSeconds / kDt); ++f) {
            eng_.Frame(kDt);
            // Stored before the test for arrival, so the last entry is the distance that ended the
            // walk.
            seen.push_back(a->remainingDistance());
            if (seen.back() <= reach) break;
        }
        return seen;
    }

    // Must stay declared before eng_: members are constructed in this order, and the engine's
    // constructor takes its paths from this directory.
    testing_support::TempDir dir_;
    engine::Engine eng_;
    GameObject* ground_ = nullptr;
};

TEST_F(NavMeshAgentTest, ReachesItsGoalAroundAnObstacleWithAFallingRemainingDistance) {
    MakeGround(true);
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    EXPECT_FLOAT_EQ(a->remainingDistance(), 0.0f);
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    // Planned at once: the detour around the wall is known before any step.
    const float planned = a->remainingDistance();
    // The shortest way round bends at the wall's end, 5 m from the middle plus 0.5 m clearance: 2
    // * sqrt(64 + 30.25) is about 19.4 m, less 0.5 m of slack. A straight line through the wall
    // would give 16 and fail.
    EXPECT_GT(planned, 2.0f * std::sqrt(8.0f * 8.0f + 5.5f * 5.5f) - 0.5f);
    EXPECT_TRUE(a->hasPath());

    float prev = planned;
    bool enteredWall = false;
    std::vector<float> seen;
    // Ends when the agent drops its path on arrival; the cap of 1500 frames (30 s) keeps a stuck
    // agent from hanging the test.
    for (int f = 0; f < 1500 && a->hasPath(); ++f) {
        eng_.Frame(kDt);
        float r = a->remainingDistance();
        // The slack applies between neighbouring frames, as prev moves along with r, so small
        // corrections while steering round a corner pass but a jump to a longer path does not.
        EXPECT_LE(r, prev + 0.05f) << "frame " << f;
        prev = r;
        seen.push_back(r);
        Vector3 p = a->transform().position();
        // The wall's half sizes, 1 m and 5 m, grown by 0.4 m: the agent's centre has to keep its
        // body clear of the wall, not merely stay outside it.
        if (std::fabs(p.x) < 1.0f + 0.4f && std::fabs(p.z) < 5.0f + 0.4f) enteredWall = true;
    }
    EXPECT_FALSE(enteredWall);
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(a->remainingDistance(), 0.01f);
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), {8, 0, 0}), 0.0f, 0.05f);
    // At 3.5 m/s the walk takes at least the path length over the speed.
    EXPECT_GE(static_cast<float>(seen.size()) * kDt, planned / 3.5f - 0.05f);
    EXPECT_EQ(a->pathStatus(), NavMeshAgent::PathStatus::Complete);
}

TEST_F(NavMeshAgentTest, TurnsTowardsWhereItWalks) {
    MakeGround(false);
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    eng_.RunFrames(60, kDt);
    Vector3 fwd = a->transform().forward();
    // For a unit vector, x above 0.95 means facing within about 18 degrees of the +x walking
    // direction.
    EXPECT_GT(fwd.x, 0.95f);
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistance) {
    MakeGround(false);
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    a->stoppingDistance = 2.0f;
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    // 14 m at 3.5 m/s takes about 4 s, so 10 s leaves ample time to brake and settle.
    eng_.RunFor(10.0f, kDt);
    EXPECT_FALSE(a->hasPath());
    float left = Vector3::Distance(a->transform().position(), {8, 0, 0});
    EXPECT_LE(left, 2.0f + 0.05f);
    // The lower bound matters as much as the upper: an agent that ignored stoppingDistance would
    // end near 0 and still satisfy the check above.
    EXPECT_GE(left, 2.0f - 0.3f);
}

TEST_F(NavMeshAgentTest, RebuiltMeshReroutesAWalkingAgent) {
    NavMeshSurface* s = MakeGround(false);
    NavMeshAgent* a = MakeAgent({-8, 0, 0}, 2.0f);
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    EXPECT_NEAR(a->remainingDistance(), 16.0f, 0.2f);
    eng_.RunFrames(25, kDt);  // half a second: 1 m walked

    AddBox(ground_, {0, 1, 0}, {2, 2, 10}, NavMeshGeometry::Area::Obstacle);
    // No frame runs between this build and the checks below, so the agent must have moved to the
    // new mesh and re-planned within the call.
    ASSERT_TRUE(s->BuildNavMesh());
    ASSERT_TRUE(a->isOnNavMesh());
    // From about x = -7 the way round the wall is sqrt(49 + 30.25) + sqrt(64 + 30.25), roughly
    // 18.6 m; the old straight path had about 15 m left.
    EXPECT_GT(a->remainingDistance(), 18.5f);
    bool enteredWall = false;
    for (int f = 0; f < 1500 && a->hasPath(); ++f) {
        eng_.Frame(kDt);
        Vector3 p = a->transform().position();
        if (std::fabs(p.x) < 1.4f && std::fabs(p.z) < 5.4f) enteredWall = true;
    }
    EXPECT_FALSE(enteredWall);
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), {8, 0, 0}), 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, WaitsForAMeshThenWalksToTheDestinationItWasGiven) {
    NavMeshAgent* a = MakeAgent({-5, 0, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    // False means no path could be planned yet, but the destination is kept. Infinity as the
    // remaining distance tells this waiting state apart from having arrived, which reads 0.
    EXPECT_FALSE(a->SetDestination({5, 0, 0}));
    EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());
    eng_.RunFrames(10, kDt);
    EXPECT_EQ(a->transform().position(), (Vector3{-5, 0, 0}));

    MakeGround(false);
    // Activating the ground is enough to attach the waiting agent and plan its path; no frame has
    // run since.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->remainingDistance(), 10.0f, 0.2f);
    WalkUntil(a, 0.01f);
    EXPECT_NEAR(Vector3::Distance(a->transform().position(), {5, 0, 0}), 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheMeshAndForgetsItsPath) {
    MakeGround(false);
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    eng_.RunFrames(10, kDt);
    a->SetEnabled(false);
    Vector3 held = a->transform().position();
    eng_.RunFrames(20, kDt);
    EXPECT_EQ(a->transform().position(), held);
    EXPECT_FALSE(a->isOnNavMesh());
    // Zero rather than infinity: disabling drops the destination, so the agent is not waiting for
    // anything.
    EXPECT_FLOAT_EQ(a->remainingDistance(), 0.0f);
    {
        engine::LogCapture log;
        EXPECT_FALSE(a->SetDestination({0, 0, 5}));
        EXPECT_TRUE(log.Contains("disabled agent"));
    }
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    // Enabling puts the agent back on the mesh but does not resume the walk; a new SetDestination
    // is needed.
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavMeshAgentTest, StoppedOrFrozenAgentsDoNotMove) {
    struct Case {
        const char* name;
        bool stop;
        float timeScale;
        float speed;
    };
    // Each row changes one of the three controls and leaves the other two at their normal values,
    // so a failure points to a single cause.
    const Case cases[] = {
        {"isStopped", true, 1.0f, 3.5f},
        {"timeScaleZero", false, 0.0f, 3.5f},
        {"speedZero", false, 1.0f, 0.0f},
    };
    MakeGround(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent* a = MakeAgent({-8, 0, 3});
        ASSERT_TRUE(a->SetDestination({8, 0, 3}));
        eng_.RunFrames(10, kDt);
        a->SetStopped(c.stop);
        a->SetSpeed(c.speed);
        engine::Time::SetTimeScale(c.timeScale);
        eng_.RunFrames(30, kDt);  // time to slow down
        Vector3 held = a->transform().position();
        eng_.RunFrames(30, kDt);
        EXPECT_LT(Vector3::Distance(a->transform().position(), held), 0.01f);
        // Halting must not cancel the path, otherwise the agent could not walk on once the
        // controls are restored below.
        EXPECT_TRUE(a->hasPath());
        // The time scale is global, so it has to be back at 1 before the next case and for tests
        // that run later in the same process.
        engine::Time::SetTimeScale(1.0f);
        a->SetStopped(false);
        a->SetSpeed(3.5f);
        eng_.RunFrames(10, kDt);
        EXPECT_GT(Vector3::Distance(a->transform().position(), held), 0.1f);
        eng_.world().Destroy(*a->gameObject());
        // Destruction is completed by a frame, so the next case's agent starts at the same spot
        // without this one in its way.
        eng_.RunFrames(1, kDt);
    }
}

TEST_F(NavMeshAgentTest, MovingTheObjectFromCodeWarpsTheAgent) {
    MakeGround(false);
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    eng_.RunFrames(5, kDt);
    a->transform().SetPosition({0, 0, 8});
    // A position written to the transform is noticed by the agent during the next frame, unlike
    // Warp below, whose effect is checked without one.
    eng_.RunFrames(1, kDt);
    // Re-planned from the new place.
    EXPECT_NEAR(a->remainingDistance(), std::sqrt(64.0f + 64.0f), 0.3f);
    EXPECT_LT(Vector3::Distance(a->transform().position(), {0, 0, 8}), 0.2f);

    EXPECT_TRUE(a->Warp({-3, 0, -3}));
    EXPECT_LT(Vector3::Distance(a->transform().position(), {-3, 0, -3}), 0.01f);
    // Warp keeps the destination: from (-3, -3) to (8, 0) is 11 m by 3 m, about 11.4 m.
    EXPECT_NEAR(a->remainingDistance(), std::sqrt(121.0f + 9.0f), 0.3f);
}

TEST_F(NavMeshAgentTest, UnreachableGoalGivesAPartialPathToTheClosestPoint) {
    ground_ = GameObject::Create("Ground");
    ground_->SetActive(false);
    ground_->AddComponent<NavMeshSurface>();
    AddBox(ground_, {0, -0.1f, 0}, {10, 0.2f, 10}, NavMeshGeometry::Area::Walkable);
    // The main floor ends at x = 5 and the island begins at x = 7, leaving a 2 m gap that the mesh
    // does not bridge.
    AddBox(ground_, {9, -0.1f, 0}, {4, 0.2f, 4}, NavMeshGeometry::Area::Walkable);  // island
    ground_->SetActive(true);
    NavMeshAgent* a = MakeAgent({-3, 0, 0});
    // A partial path still counts as success; pathStatus is what reveals that the goal cannot be
    // reached.
    ASSERT_TRUE(a->SetDestination({9, 0, 0}));
    EXPECT_EQ(a->pathStatus(), NavMeshAgent::PathStatus::Partial);
    WalkUntil(a, 0.01f);
    // The floor ends at x = 5, eroded by the agent radius.
    EXPECT_NEAR(a->transform().position().x, 4.5f, 0.3f);
}

TEST_F(NavMeshAgentTest, ResetPathStopsWhereItIs) {
    MakeGround(false);
    NavMeshAgent* a = MakeAgent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    eng_.RunFrames(20, kDt);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_FLOAT_EQ(a->remainingDistance(), 0.0f);
    // The first 30 frames let leftover speed die away, so the second 30 measure standing still
    // rather than braking.
    eng_.RunFrames(30, kDt);
    Vector3 held = a->transform().position();
    eng_.RunFrames(30, kDt);
    EXPECT_LT(Vector3::Distance(a->transform().position(), held), 0.01f);
}

TEST_F(NavMeshAgentTest, TwentyAgentsCrossWithoutGettingStuck) {
    MakeGround(false);
    std::vector<NavMeshAgent*> agents;
    for (int k = 0; k < 20; ++k) {
        float z = -9.5f + static_cast<float>(k);
        NavMeshAgent* a = MakeAgent({k % 2 ? -10.0f : 10.0f, 0, z});
        a->SetRadius(0.3f);
        // Start (x, z) and goal (-x, -z) mirror each other, so the straight routes all cross at
        // the origin: k = 0 goes from (10, -9.5) to (-10, 9.5). That makes the crowding as dense
        // as possible.
        ASSERT_TRUE(a->SetDestination({k % 2 ? 10.0f : -10.0f, 0, -z}));
        agents.push_back(a);
    }
    // The longest route is about 27.6 m, or 8 s at 3.5 m/s; the rest of the 30 s is for giving
    // way.
    eng_.RunFor(30.0f, kDt);
    for (NavMeshAgent* a : agents) EXPECT_LT(a->remainingDistance(), 0.2f);
}

// Passengers walk to one door from both sides: keeping apart must not hold
// them short of it for ever.
TEST_F(NavMeshAgentTest, TwoAgentsSentToOnePointBothGetThere) {
    MakeGround(false);
    const Vector3 goal{0, 0, 0};
    std::vector<NavMeshAgent*> agents;
    for (float z : {-4.0f, 4.0f}) {
        NavMeshAgent* a = MakeAgent({0, 0, z}, 1.3f);
        a->SetRadius(0.3f);
        ASSERT_TRUE(a->SetDestination(goal));
        agents.push_back(a);
    }
    eng_.RunFor(15.0f, kDt);
    // Two agents of radius 0.3 m side by side have centres 0.6 m apart, so both can be 0.3 m from
    // the goal; a tolerance below that could demand overlap.
    for (NavMeshAgent* a : agents) EXPECT_LT(a->remainingDistance(), 0.4f);
}

TEST_F(NavMeshAgentTest, LoadsFromSceneData) {
    testing_support::TempDir assets;
    assets.Write("scenes/build.json", R"({"scenes": ["Walk"]})");
    assets.Write("scenes/Walk.json", R"({"objects": [
        {"name": "Ground", "components": [{"type": "NavMeshSurface", "fields": {"cellSize": 0.25}},
                                          {"type": "NavMeshGeometry",
                                           "fields": {"size": [20, 0.2, 20], "center": [0, -0.1, 0]}}]},
        {"name": "Walker", "position": [-5, 0, 0],
         "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "acceleration": 20,
                                                           "stoppingDistance": 0.5}}]}]})");
    // Separate from the fixture's eng_ because it reads its scenes from assets. The loaded walker
    // belongs to this engine, so this is the one to step.
    engine::Engine eng({assets.path(), assets.path() / "data"});
    std::string error;
    ASSERT_TRUE(eng.scenes().LoadNow("Walk", &error)) << error;
    auto* a = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed(), 2.0f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({5, 0, 0}));
    eng.RunFor(8.0f, kDt);
    // The goal at x = 5 less the stopping distance of 0.5 read from the scene; 9.5 m at 2 m/s
    // takes just under 5 of the 8 s.
    EXPECT_NEAR(a->transform().position().x, 4.5f, 0.1f);
}

}  // namespace
