#include "game/passengers/AIMovement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AIMovement;

constexpr float kStep = 0.02f;

// Pedestrians from the real templates on a flat ground.
class AIMovementTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    }
    GameObject* Point(Vector3 at) {
        GameObject* p = GameObject::Create("Point");
        p->transform().SetPosition(at);
        return p;
    }
    // A walker at `at`, set up before it first runs.
    AIMovement* Walker(Vector3 at, std::vector<Vector3> points, float speed = 2, float pause = 1) {
        GameObject& tpl = eng().templates().Get("passengers/pedestrians/Student");
        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        GameObject* w = engine::Instantiate(tpl, holder);
        w->transform().SetPosition(at);
        auto* m = w->AddComponent<AIMovement>();
        for (const Vector3& p : points) m->waypoints.push_back(Point(p));
        m->speed = speed;
        m->PauseDuration = pause;
        m->IdleAnimations = {"Idle", "LookAround", "Wave"};
        holder->SetActive(true);
        return m;
    }
    void Step(int n = 1) { eng().RunFrames(n, kStep); }
};

TEST_F(AIMovementTest, WalksToEachWaypointAndIdlesThereForThePause) {
    AIMovement* m = Walker({0, 0, 0}, {{0, 0, 4}, {4, 0, 4}, {4, 0, 0}});
    engine::Animator* a = m->thisAnimator.Get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(m->thisCharcterController.Get(), nullptr);
    struct Stay {
        int waypoint;
        double from = -1, to = -1;
        std::string idle;
    };
    std::vector<Stay> stays;
    std::vector<int> drawn;
    double t = 0;
    bool walked = false;
    for (int frame = 0; frame < 1500 && stays.size() < 4; ++frame) {
        const int before = m->currentWaypoint;
        Step();
        t += kStep;
        if (a->currentStateName() == "Walk") walked = true;
        // A pause at a new waypoint has begun.
        if (m->pauseTime > 0 && (stays.empty() || stays.back().waypoint != before))
            stays.push_back({before, t, -1, a->currentStateName()});
        if (m->currentWaypoint != before && !stays.empty()) {
            stays.back().to = t;
            drawn.push_back(m->rand);
        }
    }
    EXPECT_TRUE(walked);
    ASSERT_GE(stays.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stays[i].waypoint, static_cast<int>(i));
        EXPECT_NEAR(stays[i].to - stays[i].from, m->PauseDuration, 2 * kStep + 1e-4);
    }
    // Each pause plays the idle drawn at the end of the one before.
    EXPECT_EQ(stays[0].idle, "Idle");
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(stays[i].idle, m->IdleAnimations[static_cast<size_t>(drawn[i - 1])]);
    // It loops: after the last waypoint it starts over at the first.
    EXPECT_EQ(stays[3].waypoint, 0);
}

TEST_F(AIMovementTest, ACloseWaypointIsSnappedOntoInTheSameFrame) {
    AIMovement* m = Walker({0, 0, 0}, {{0.3f, 0, 0.2f}});
    Step();
    EXPECT_NEAR(m->transform().position().x, 0.3f, 1e-5f);
    EXPECT_NEAR(m->transform().position().z, 0.2f, 1e-5f);
    EXPECT_GT(m->pauseTime, 0);
}

TEST_F(AIMovementTest, WithoutPauseItGoesOnAtOnceAndWithoutLoopItStops) {
    AIMovement* m = Walker({0, 0, 0}, {{0.2f, 0, 0}, {0.4f, 0, 0}}, 2, 5);
    m->doPause = false;
    m->Loop = false;
    Step();
    EXPECT_EQ(m->currentWaypoint, 1);
    Step();
    EXPECT_EQ(m->currentWaypoint, 2);
    Step(50);
    EXPECT_EQ(m->currentWaypoint, 2);
    EXPECT_NEAR(m->transform().position().x, 0.4f, 1e-5f);
}

TEST_F(AIMovementTest, ItKeepsItsOwnHeightWhateverTheWaypointHeight) {
    AIMovement* m = Walker({0, 0, 0}, {{0, 3, 6}}, 2, 1);
    Step(200);
    const Vector3 at = m->transform().position();
    EXPECT_NEAR(at.z, 6, 0.51f);
    EXPECT_LT(at.y, 0.2f);  // walked on the ground
    // The shared waypoint itself is left where it is.
    EXPECT_EQ(m->waypoints[0]->transform().position().y, 3.0f);
}

// A wall across the walk: a walker a camera may show is stopped by it; one
// beyond sight of every camera walks on without meeting it; with no camera at
// all, it is stopped as well.
TEST_F(AIMovementTest, OnlyAWalkerNoCameraCanShowPassesThroughWhatIsInTheWay) {
    struct Case {
        const char* name;
        bool camera;
        Vector3 cameraAt;
        bool passes;
    };
    const Case cases[] = {
        {"no camera", false, {}, false},
        {"camera 10 m away", true, {0, 2, -10}, false},
        {"camera 75 m away", true, {0, 2, -70}, false},
        {"camera 90 m away", true, {0, 2, -85}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform().SetPosition({0, 1, 5});
        wall->AddComponent<engine::BoxCollider>()->SetSize({20, 2, 0.5f});
        GameObject* cam = nullptr;
        if (c.camera) {
            cam = GameObject::Create("Camera");
            cam->transform().SetPosition(c.cameraAt);
            cam->AddComponent<engine::Camera>();
        }
        AIMovement* m = Walker({0, 0, 0}, {{0, 0, 10}}, 2, 1);
        Step(300);  // six seconds at 2 m/s: far past the wall if nothing holds it
        const float z = m->transform().position().z;
        if (c.passes)
            EXPECT_GT(z, 9.0f);
        else
            EXPECT_LT(z, 4.8f);
        engine::Destroy(wall);
        if (cam) engine::Destroy(cam);
        engine::Destroy(m->gameObject()->transform().parent());
        Step();
    }
}

TEST_F(AIMovementTest, TheLoopTemplateWalksItsTwoPedestrians) {
    GameObject* loop = engine::Instantiate(eng().templates().Get("passengers/PedestrianLoop"));
    auto walkers = loop->GetComponentsInChildren<AIMovement>();
    ASSERT_EQ(walkers.size(), 2u);
    std::vector<Vector3> start;
    for (AIMovement* w : walkers) start.push_back(w->transform().position());
    Step(750);  // fifteen seconds: past the first corner
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(walkers[i]->currentWaypoint > 0 || walkers[i]->pauseTime > 0);
        EXPECT_GT(Vector3::Distance(walkers[i]->transform().position(), start[i]), 3.0f);
    }
}

}  // namespace
