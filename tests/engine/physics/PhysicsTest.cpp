/*
 * Checks the scene queries (rays, sphere overlaps and sphere sweeps) against a fixed row of unit
 * boxes whose faces give exact expected distances. Most tests query straight after placing
 * objects, without a physics step, so the queries themselves must pick up recent changes. Later
 * tests add a mesh cut into thin triangles and confirm that the 2D query finds nothing. Layer
 * masks and the trigger option are passed explicitly where the trigger box or a layer would
 * otherwise change the answer.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::Collider;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

// A row of things along +x at y = 0: a wall, a trigger, a body, a wall on
// layer 8 and one on the ignore-raycast layer.
class PhysicsQueryTest : public physics_test::PhysicsFixture {
protected:
    // The boxes are one unit wide, so along x the faces lie at 1.5 to 2.5 for Zone, 4.5 to 5.5 for
    // Near and 7.5 to 8.5 for Body. Layered spans -5.5 to -4.5, and Hidden covers 4.5 to 5.5 along
    // z. Distances in the tests below follow from these, so moving a box means reworking them.
    void SetUp() override {
        near_ = Make("Near", {5, 0, 0});
        near_->AddComponent<engine::BoxCollider>();
        zone_ = Trigger("Zone", {2, 0, 0}, {1, 1, 1});
        body_ = Box("Body", {8, 0, 0});
        // Kinematic, so the body stays in the row instead of falling when a test steps the world.
        body_->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        layered_ = Make("Layered", {-5, 0, 0});
        layered_->AddComponent<engine::BoxCollider>();
        layered_->layer = 8;
        hidden_ = Make("Hidden", {0, 0, 5});
        hidden_->AddComponent<engine::BoxCollider>();
        hidden_->layer = Physics::kIgnoreRaycastLayer;
    }
    // Keeps the order of the results, which lets the tests compare order as well as content. Each
    // hit must have a collider.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->gameObject()->name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        return out;
    }

    engine::GameObject *near_ = nullptr, *zone_ = nullptr, *body_ = nullptr;
    engine::GameObject *layered_ = nullptr, *hidden_ = nullptr;
};

TEST_F(PhysicsQueryTest, ARayHitsTheFirstColliderWithItsPointNormalAndDistance) {
    RaycastHit hit;
    // The trigger at x = 2 lies in front of the wall, so it has to be ignored for the ray to reach
    // Near at 4.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    // The limit of 4 stops half a metre short of the wall's face.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.0f, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction, no hit
}

TEST_F(PhysicsQueryTest, TriggersAreSeenOrNotAsAsked) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));  // the world's default: seen
    EXPECT_EQ(hit.collider->gameObject(), zone_);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), near_);

    // Changes what happens when a call does not say how to treat triggers. The explicit Collide
    // further down still finds the zone.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::kDefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject(), zone_);
}

TEST_F(PhysicsQueryTest, LayerMasksChooseWhatARaySees) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
    // Clears bit 8 and leaves the other layers set; the next check does the reverse and sets bit 8
    // alone.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit, 100, ~(1 << 8)));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit, 100, 1 << 8));
    // The ignore-raycast layer is left out unless asked for.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers));
}

TEST_F(PhysicsQueryTest, RaycastAllReportsEachColliderOnceNearestFirst) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Zone", "Near", "Body"}));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].rigidbody, body_->GetComponent<engine::Rigidbody>());
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsWhatTouchesTheBall) {
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 1)), (std::vector<std::string>{"Near"}));
    // The ball spans 2.4 to 4.6 and so reaches 0.1 into both boxes. They are equally far from its
    // centre, and the expected order is the one in which SetUp made them.
    EXPECT_EQ(Names(Physics::OverlapSphere({3.5f, 0, 0}, 1.1f)),
              (std::vector<std::string>{"Near", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({3.5f, 0, 0}, 1.1f, Physics::kAllLayers,
                                           QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Near"}));
    EXPECT_TRUE(Physics::OverlapSphere({3.5f, 0, 0}, 0.5f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({-5, 0, 0}, 1, ~(1 << 8)).empty());
}

TEST_F(PhysicsQueryTest, QueriesSeeObjectsWhereCodeJustPutThem) {
    near_->transform().SetPosition({0, 20, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 30, 0}, {0, -1, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-3f);
    // The ball lies wholly inside the box without reaching its faces, so being contained counts as
    // an overlap.
    EXPECT_TRUE(Physics::OverlapSphere({0, 20, 0}, 0.2f).size() == 1);
}

// A query right after another sees what changed between the two, whatever
// kind of change it was, with no step between them.
TEST_F(PhysicsQueryTest, AQueryRightAfterAnotherSeesWhatChangedBetweenThem) {
    // The steps are plain function pointers, which works because the lambdas capture nothing. The
    // arrange step runs before the first query and the change step between the two.
    struct Case {
        const char* name;
        void (*arrange)(engine::GameObject& box, engine::GameObject& holder);
        void (*change)(engine::GameObject& box, engine::GameObject& holder);
        float top;  // where the ray down meets the box afterwards
    };
    const Case cases[] = {
        {"moved by code", [](engine::GameObject&, engine::GameObject&) {},
         [](engine::GameObject& box, engine::GameObject&) {
             box.transform().SetPosition(box.transform().position() + Vector3{0, 3, 0});
         },
         23.5f},
        {"moved with its parent", [](engine::GameObject&, engine::GameObject&) {},
         [](engine::GameObject&, engine::GameObject& holder) {
             // The box stands 20 above its holder, so raising the holder from 0 to 2 puts the box
             // at 22 and its top at 22.5. The box's own transform is never set.
             holder.transform().SetPosition({holder.transform().position().x, 2, 30});
         },
         22.5f},
        {"switched on",
         [](engine::GameObject& box, engine::GameObject&) {
             box.GetComponent<engine::BoxCollider>()->SetEnabled(false);
         },
         [](engine::GameObject& box, engine::GameObject&) {
             box.GetComponent<engine::BoxCollider>()->SetEnabled(true);
         },
         20.5f},
        {"grown", [](engine::GameObject&, engine::GameObject&) {},
         [](engine::GameObject& box, engine::GameObject&) {
             // Growth is about the centre at 20, so the top rises by one, from 20.5 to 21.5.
             box.GetComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
         },
         21.5f},
    };
    float x = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own column, 10 apart and at z = 30, so boxes left from earlier cases
        // and from SetUp stay out of the ray.
        x += 10;
        engine::GameObject* holder = Make("Holder", {x, 0, 30});
        engine::GameObject* box = Make("Box", {x, 20, 30}, holder);
        box->AddComponent<engine::BoxCollider>();
        c.arrange(*box, *holder);
        RaycastHit before;
        // This query makes the world take in the box before the change. Without it, the second
        // query could pass by seeing a new object rather than noticing a change.
        bool hitBefore = Physics::Raycast({x, 40, 30}, {0, -1, 0}, before, 100);
        c.change(*box, *holder);
        RaycastHit after;
        ASSERT_TRUE(Physics::Raycast({x, 40, 30}, {0, -1, 0}, after, 100));
        EXPECT_EQ(after.collider->gameObject(), box);
        EXPECT_NEAR(after.point.y, c.top, 1e-3f);
        // Guards the table itself: a case whose top started near its final height would prove
        // nothing. The switched-on case has no earlier hit, so it passes by the first half.
        EXPECT_TRUE(!hitBefore || std::fabs(before.point.y - c.top) > 0.5f);
    }
}

TEST_F(PhysicsQueryTest, ASphereSweepFindsTheFirstColliderItMeets) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit, 100, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), near_);
    // The distance is how far the ball's centre travels, 4.5 less the radius of 0.5, while the hit
    // point lies on the wall's face.
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);
    // A sweep passing beside the wall misses it.
    EXPECT_FALSE(Physics::SphereCast({0, 0, -3}, 0.5f, {1, 0, 0}, hit, 100));
}

TEST_F(PhysicsQueryTest, SphereCastAllPutsWhatItStartsInFirstAndSkipsItInSphereCast) {
    // Starting inside the near wall's reach, sweeping on towards the body.
    auto all = Physics::SphereCastAll({4.2f, 0, 0}, 0.5f, {1, 0, 0}, 10, Physics::kAllLayers,
                                      QueryTriggerInteraction::Ignore);
    // The ball starts at 4.2 and reaches 4.7, already 0.2 inside Near. Such a hit has no travel,
    // so it comes back with distance 0, a zero point and a normal facing against the sweep.
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Near", "Body"}));
    EXPECT_EQ(all[0].distance, 0.0f);
    EXPECT_EQ(all[0].point, Vector3());
    EXPECT_NEAR(all[0].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(all[1].distance, 2.8f, 0.01f);  // the ball meets the face at 7.5

    RaycastHit hit;
    // The single sweep passes over what it starts in and reports the next collider, so its result
    // differs from the first entry of the list above.
    ASSERT_TRUE(Physics::SphereCast({4.2f, 0, 0}, 0.5f, {1, 0, 0}, hit, 10, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), body_);
}

// A floor at y = 0 as a fan of long thin triangles from one far corner, the
// way the city's pavements are cut: many triangles' boxes cover a spot that
// only one or two of them touch.
std::vector<Vector3> FanFloor(Vector3 corner, float x0, float x1, float z, int slices,
                              std::vector<int>& triangles) {
    // The corner is vertex 0 and the points along the far line follow as 1 to slices + 1, so
    // triangle k is 0, k, k + 1. With 40 slices that gives 42 vertices and 40 triangles. Indices
    // are appended, so the caller must pass an empty list.
    std::vector<Vector3> v{corner};
    for (int k = 0; k <= slices; ++k) v.push_back({x0 + (x1 - x0) * k / slices, 0, z});
    for (int k = 1; k <= slices; ++k) triangles.insert(triangles.end(), {0, k, k + 1});
    return v;
}

TEST_F(PhysicsQueryTest, BallSweepsThroughAMeshOfThinTrianglesHitOnlyWhatTheyTouch) {
    std::vector<int> tris;
    std::vector<Vector3> verts = FanFloor({100, 0, -40}, 90, 110, 10, 40, tris);
    // The object stands at the origin, so the vertices are world coordinates.
    Make("Fan", {})->AddComponent<engine::MeshCollider>()->SetMesh(verts, tris);
    Steps(1);
    RaycastHit hit;
    // Down onto the floor: it meets it one radius above.
    ASSERT_TRUE(Physics::SphereCast({97.3f, 3, 4}, 0.5f, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "Fan");
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    // Across the fan, clear of it by a little or by a lot: nothing.
    EXPECT_FALSE(Physics::SphereCast({91, 0.52f, 0}, 0.5f, {1, 0, 0}, hit, 18));
    EXPECT_FALSE(Physics::SphereCast({91, 3, 0}, 0.5f, {1, 0, 0}, hit, 18));
    // Slanting down into it: the first touch, part way along.
    ASSERT_TRUE(Physics::SphereCast({95, 1.5f, 0}, 0.5f, Vector3(1, -1, 0).Normalized(), hit, 5));
    EXPECT_NEAR(hit.distance, std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(hit.point.x, 96.0f, 0.02f);
    // Past the floor's edge it has nothing to meet.
    EXPECT_FALSE(Physics::SphereCast({97, 3, 12}, 0.5f, {0, -1, 0}, hit, 10));
    auto all = Physics::SphereCastAll({97.3f, 3, 4}, 0.5f, {0, -1, 0}, 10);
    ASSERT_EQ(Names(all), (std::vector<std::string>{"Fan"}));
    EXPECT_NEAR(all[0].distance, 2.5f, 0.01f);
}

TEST_F(PhysicsQueryTest, TheFlatWorldIsEmpty) {
    engine::RaycastHit2D hit;
    // A stale value set on purpose, to show that a miss resets the hit. The ray also passes
    // straight down through Near, so a 3D query would have found something.
    hit.distance = 5;
    EXPECT_FALSE(engine::Physics2D::Raycast({5, 10, 0}, {0, -1, 0}, hit, 100));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
}

}  // namespace
