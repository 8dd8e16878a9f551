#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using engine::CollisionFlags;
using engine::Vector3;

// Figures stand on their feet: the capsule (2 m, radius 0.5) rises from the
// object's origin.
class CharacterControllerTest : public physics_test::PhysicsFixture {
protected:
    engine::CharacterController* Walker(Vector3 at) {
        walker_ = Make("Walker", at);
        return walker_->AddComponent<engine::CharacterController>();
    }
    // Moves by `step` once per frame for `frames` frames.
    CollisionFlags Walk(engine::CharacterController* cc, Vector3 step, int frames) {
        CollisionFlags f = CollisionFlags::None;
        for (int k = 0; k < frames; ++k) {
            f = cc->Move(step);
            Steps(1);
        }
        return f;
    }
    engine::GameObject* walker_ = nullptr;
};

TEST_F(CharacterControllerTest, WalksOnTheGroundAndStaysOnIt) {
    Ground();
    auto* cc = Walker({0, 0, 0});
    CollisionFlags f = Walk(cc, {0.05f, 0, 0}, 100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(f, CollisionFlags::Below);
    EXPECT_NEAR(walker_->transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(walker_->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().x, 0.05f / 0.02f, 0.01f);
}

// The city's raised ground is a mesh of long thin triangles with its walls
// in the same mesh: a walker crosses it on its feet and stops at the wall.
TEST_F(CharacterControllerTest, WalksAcrossAMeshOfThinTrianglesAndStopsAtItsWall) {
    std::vector<Vector3> v{{0, 0, -40}};
    std::vector<int> tris;
    for (int k = 0; k <= 30; ++k) v.push_back({-10 + k * 0.5f, 0, 10});
    for (int k = 1; k <= 30; ++k) tris.insert(tris.end(), {0, k, k + 1});
    // The wall: a face across x = 3, facing the walker, two long triangles.
    int w = static_cast<int>(v.size());
    v.insert(v.end(), {{3, 0, -20}, {3, 0, 20}, {3, 2, 20}, {3, 2, -20}});
    tris.insert(tris.end(), {w, w + 1, w + 2, w, w + 2, w + 3});
    Make("Block", {})->AddComponent<engine::MeshCollider>()->SetMesh(v, tris);
    auto* cc = Walker({-4, 0, 0});
    Walk(cc, {0.05f, 0, 0}, 40);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker_->transform().position().x, -2.0f, 0.01f);
    EXPECT_NEAR(walker_->transform().position().y, 0.0f, 0.05f);
    CollisionFlags f = Walk(cc, {0.05f, 0, 0}, 160);
    EXPECT_TRUE(engine::HasFlag(f, CollisionFlags::Sides));
    EXPECT_LT(walker_->transform().position().x, 2.5f);
    EXPECT_GT(walker_->transform().position().x, 2.4f);
    // Pressing against the wall it keeps its small lift, and climbs nothing.
    EXPECT_LT(walker_->transform().position().y, 0.1f);
}

TEST_F(CharacterControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Ground();
    Make("Wall", {3, 1, 0})->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 20});
    auto* cc = Walker({0, 0, 0});
    Walk(cc, {0.1f, 0, 0}, 50);
    EXPECT_TRUE(engine::HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_LT(walker_->transform().position().x, 2.0f);
    EXPECT_GT(walker_->transform().position().x, 1.9f);
    // Walking into the wall at an angle slides along it.
    Walk(cc, {0.1f, 0, 0.1f}, 30);
    EXPECT_LT(walker_->transform().position().x, 2.0f);
    EXPECT_GT(walker_->transform().position().z, 2.9f);
}

TEST_F(CharacterControllerTest, ClimbsAKerbButNotAStepHigherThanItsStepOffset) {
    Ground();
    Make("Kerb", {5, 0.1f, 0})->AddComponent<engine::BoxCollider>()->SetSize({4, 0.2f, 6});
    Make("Ledge", {5, 0.25f, 10})->AddComponent<engine::BoxCollider>()->SetSize({4, 0.5f, 6});
    auto* cc = Walker({0, 0, 0});
    Walk(cc, {0.1f, 0, 0}, 50);
    EXPECT_NEAR(walker_->transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(walker_->transform().position().y, 0.2f, 0.05f);
    EXPECT_TRUE(cc->isGrounded());

    auto* other = Walker({0, 0, 10});
    Walk(other, {0.1f, 0, 0}, 50);
    EXPECT_LT(walker_->transform().position().x, 3.0f);
    EXPECT_NEAR(walker_->transform().position().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SimpleMoveFallsToTheGroundAndThenWalks) {
    Ground();
    auto* cc = Walker({0, 3, 0});
    EXPECT_FALSE(cc->SimpleMove({0, 0, 0}));
    for (int k = 0; k < 100; ++k) {
        cc->SimpleMove({2, 5, 0});  // the upward part is ignored
        Steps(1);
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(walker_->transform().position().y, 0.0f, 0.05f);
    EXPECT_NEAR(walker_->transform().position().x, 4.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SetsOffTriggersAndIgnoresItsOwnColliders) {
    Ground();
    engine::GameObject* door = Trigger("Door", {3, 1, 0}, {1, 2, 2});
    Record(door);
    auto* cc = Walker({0, 0, 0});
    // A prop the figure carries must not get in its way.
    engine::GameObject* bag = Make("Bag", {0.6f, 1, 0}, walker_);
    bag->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    Walk(cc, {0.05f, 0, 0}, 120);
    EXPECT_NEAR(walker_->transform().position().x, 6.0f, 0.01f);
    EXPECT_EQ(physics_test::ContactRecorder::Count("TriggerEnter", "Door", "Walker"), 1);
    EXPECT_EQ(physics_test::ContactRecorder::Count("TriggerExit", "Door", "Walker"), 1);
}

TEST_F(CharacterControllerTest, BodiesBumpIntoItWithoutMovingIt) {
    Ground();
    Walker({0, 0, 0});
    engine::GameObject* ball = Ball("Ball", {-3, 0.5f, 0});
    ball->GetComponent<engine::Rigidbody>()->SetVelocity({4, 0, 0});
    Steps(100);
    EXPECT_LT(ball->transform().position().x, -0.9f);
    EXPECT_EQ(walker_->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
