/*
 * Checks a mover that walks an object along the children of a path object. The fixture builds
 * paths and an inactive walker; a test sets the mover's fields, activates the walker, which places
 * it on the first waypoint, and then runs fixed frames. Expected positions are speed times time
 * measured along the path. The tests also cover restarting, choosing a path by index, looping,
 * pausing, bad paths and loading from scene data.
 */
#include "packages/movers/WaypointMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/scene/SceneManager.h"
#include "support/TempDir.h"

using engine::GameObject;
using engine::Vector3;
using packages::WaypointMover;

namespace {

constexpr float kDt = 0.02f;

class WaypointMoverTest : public ::testing::Test {
protected:
    WaypointMoverTest() : eng_({dir_.path(), dir_.path() / "data"}) {}

    // The waypoints are the children, in the order they were created. An empty list gives a path
    // object without children, which the empty path test relies on.
    GameObject* MakePath(const char* name, std::vector<Vector3> points) {
        GameObject* p = GameObject::Create(name);
        for (size_t k = 0; k < points.size(); ++k) {
            GameObject* w = GameObject::Create("W" + std::to_string(k), p);
            w->transform().SetPosition(points[k]);
        }
        return p;
    }
    // An inactive walker so fields can be set before its first start.
    WaypointMover* MakeMover(std::vector<GameObject*> paths) {
        // Each call replaces walker_, so Pos() follows the newest walker only; an earlier one
        // stays in the world. The name turns up in the log message that the path index test looks
        // for.
        walker_ = GameObject::Create("Inspector");
        walker_->SetActive(false);
        auto* m = walker_->AddComponent<WaypointMover>();
        for (GameObject* p : paths) m->paths.emplace_back(p);
        return m;
    }
    Vector3 Pos() const { return walker_->transform().position(); }

    // Must come before the engine, which is constructed from its path.
    testing_support::TempDir dir_;
    engine::Engine eng_;
    GameObject* walker_ = nullptr;
};

TEST_F(WaypointMoverTest, FollowsItsPathAtItsSpeedAndFacesWhereItGoes) {
    GameObject* path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    WaypointMover* m = MakeMover({path});
    m->speed = 5;
    int completed = 0;
    m->onPathComplete.AddListener([&] { ++completed; });
    walker_->SetActive(true);
    // No frame has run yet: activation alone puts the walker on the first waypoint.
    EXPECT_EQ(Pos(), (Vector3{0, 0, 0}));
    eng_.RunFrames(50, kDt);  // 1 s: 5 m along the first leg
    EXPECT_NEAR(Vector3::Distance(Pos(), {5, 0, 0}), 0.0f, 1e-3f);
    EXPECT_GT(walker_->transform().forward().x, 0.999f);
    eng_.RunFrames(100, kDt);  // 3 s: round the corner, 5 m up the second leg
    EXPECT_NEAR(Vector3::Distance(Pos(), {10, 0, 5}), 0.0f, 1e-3f);
    // The index is that of the waypoint it is heading for, not the one it last passed.
    EXPECT_EQ(m->currentWaypoint(), 2);
    EXPECT_GT(walker_->transform().forward().z, 0.999f);
    // Only 5 m are left but 2 s would cover 10, so it must stop exactly on the last point and
    // report completion once.
    eng_.RunFrames(100, kDt);
    EXPECT_EQ(Pos(), (Vector3{10, 0, 10}));
    EXPECT_FALSE(m->isMoving());
    EXPECT_EQ(completed, 1);
}

TEST_F(WaypointMoverTest, StopsOnTheStopMessageAndStartsAgainFromTheBeginning) {
    GameObject* path = MakePath("Path", {{0, 0, 0}, {20, 0, 0}});
    WaypointMover* m = MakeMover({path});
    m->speed = 4;
    walker_->SetActive(true);
    eng_.RunFrames(50, kDt);
    // A sensor sends "Stop" to every component of the object that has it.
    int told = 0;
    // Finds the operation by name through the type information, as a sender that doesn't know the
    // component's class would. The count of one shows that the mover offers it and that nothing
    // else on the walker answers to it.
    for (const auto& c : walker_->Components())
        if (const engine::OpInfo* op = c->Type().FindOp("Stop")) {
            op->call(*c, engine::Arg{});
            ++told;
        }
    EXPECT_EQ(told, 1);
    Vector3 held = Pos();
    // 50 frames of 0.02 s at 4 m/s.
    EXPECT_NEAR(held.x, 4.0f, 1e-3f);
    eng_.RunFrames(50, kDt);
    EXPECT_EQ(Pos(), held);
    EXPECT_FALSE(m->isMoving());
    // Enabled again: the path starts over.
    m->SetEnabled(false);
    m->SetEnabled(true);
    EXPECT_EQ(Pos(), (Vector3{0, 0, 0}));
    EXPECT_TRUE(m->isMoving());
}

TEST_F(WaypointMoverTest, PicksItsPathByIndexWhenEnabled) {
    GameObject* a = MakePath("A", {{0, 0, 0}, {0, 0, 10}});
    GameObject* b = MakePath("B", {{5, 0, 0}, {5, 0, 10}});
    GameObject* c = MakePath("C", {{9, 0, 0}, {9, 0, 10}});
    WaypointMover* m = MakeMover({a, b, c});
    // Set while the walker is inactive, so the index is already in place when activation starts
    // the move.
    m->SetPathIndex(2);  // what a vehicle-type variant does in its OnEnable
    walker_->SetActive(true);
    EXPECT_EQ(Pos(), (Vector3{9, 0, 0}));
    m->SetPathIndex(1);
    // Starting again takes up the new index and jumps to that path's first point, with no need to
    // disable the mover first.
    m->StartMove();
    EXPECT_EQ(Pos(), (Vector3{5, 0, 0}));

    engine::LogCapture log;
    // One past the last valid index, 2. The start must leave the mover idle and log the reason, so
    // the capture has to exist before the call.
    m->SetPathIndex(3);
    m->StartMove();
    EXPECT_FALSE(m->isMoving());
    EXPECT_TRUE(log.Contains("WaypointMover on 'Inspector': path 3 does not exist (it has 3)"));
}

TEST_F(WaypointMoverTest, LoopTypesAndLapTime) {
    struct Case {
        const char* name;
        WaypointMover::LoopType loop;
        WaypointMover::SpeedMode mode;
        // Metres per second, or for PathDuration the seconds a whole lap takes: 40 m in 8 s is 5
        // m/s, so 200 frames (4 s) cover 20 m and end on the third corner.
        float speed;
        int frames;
        // Loop covers 85 m, two laps of 40 and 5 more along the first side. PingPong covers 70 m:
        // 30 out, 30 back and 10 out again, which is the second corner.
        Vector3 want;
        // False only for the open path without a loop, where 80 m of travel is far more than its
        // 30 and it rests on the last point.
        bool moving;
    };
    // A 10 x 10 square: 30 m open, 40 m closed.
    const Case cases[] = {
        {"Loop",
         WaypointMover::LoopType::Loop,
         WaypointMover::SpeedMode::UnitsPerSecond,
         10,
         425,
         {5, 0, 0},
         true},
        {"PingPong",
         WaypointMover::LoopType::PingPong,
         WaypointMover::SpeedMode::UnitsPerSecond,
         10,
         350,
         {10, 0, 0},
         true},
        {"LapTime",
         WaypointMover::LoopType::Loop,
         WaypointMover::SpeedMode::PathDuration,
         8,
         200,
         {10, 0, 10},
         true},
        {"Once",
         WaypointMover::LoopType::None,
         WaypointMover::SpeedMode::UnitsPerSecond,
         10,
         400,
         {0, 0, 10},
         false},
    };
    GameObject* path = MakePath("Square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaypointMover* m = MakeMover({path});
        m->loopType = c.loop;
        m->speedMode = c.mode;
        m->speed = c.speed;
        walker_->SetActive(true);
        eng_.RunFrames(c.frames, kDt);
        EXPECT_LT(Vector3::Distance(Pos(), c.want), 1e-2f);
        EXPECT_EQ(m->isMoving(), c.moving);
        // The next case makes a new walker on the same path; this one would otherwise go on moving
        // beside it.
        walker_->SetActive(false);
    }
}

TEST_F(WaypointMoverTest, PauseKeepsProgressAndAnEmptyPathIsReported) {
    GameObject* path = MakePath("Path", {{0, 0, 0}, {10, 0, 0}});
    WaypointMover* m = MakeMover({path});
    m->speed = 5;
    walker_->SetActive(true);
    eng_.RunFrames(25, kDt);
    m->Pause();
    eng_.RunFrames(25, kDt);
    // Half a second at 5 m/s; the paused half second adds nothing.
    EXPECT_NEAR(Pos().x, 2.5f, 1e-3f);
    m->Resume();
    eng_.RunFrames(25, kDt);
    // 2.5 m more, not 5: the time spent paused is not made up on resuming.
    EXPECT_NEAR(Pos().x, 5.0f, 1e-3f);

    engine::LogCapture log;
    // This also points walker_ at the new walker, so the activation below starts the empty path.
    WaypointMover* empty = MakeMover({MakePath("Nothing", {})});
    walker_->SetActive(true);
    EXPECT_FALSE(empty->isMoving());
    EXPECT_TRUE(log.Contains("has no waypoints"));
}

TEST_F(WaypointMoverTest, LoadsFromSceneDataAndStopIsBindable) {
    dir_.Write("scenes/build.json", R"({"scenes": ["Walk"]})");
    // The path is given as a reference to an object by name, its children serving as waypoints in
    // the order listed, and the loop type as the number of its enum value.
    dir_.Write("scenes/Walk.json", R"({"objects": [
        {"name": "Route", "children": [{"name": "A", "position": [0, 0, 0]},
                                       {"name": "B", "position": [0, 0, 8]}]},
        {"name": "Guard", "components": [{"type": "WaypointMover",
            "fields": {"paths": [{"object": "Route"}], "speed": 2, "loopType": 2}}]}]})");
    std::string error;
    ASSERT_TRUE(eng_.scenes().LoadNow("Walk", &error)) << error;
    auto* m = GameObject::Find("Guard")->GetComponent<WaypointMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->loopType, WaypointMover::LoopType::PingPong);
    eng_.RunFrames(50, kDt);
    // One second at the loaded speed of 2, towards B at z 8.
    EXPECT_NEAR(GameObject::Find("Guard")->transform().position().z, 2.0f, 1e-3f);
    EXPECT_NE(m->Type().FindOp("Stop"), nullptr);
}

}  // namespace
