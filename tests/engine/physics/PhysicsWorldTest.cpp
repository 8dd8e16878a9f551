/*
 * Builds small scenes of boxes, balls and triggers, runs them for a set number of steps and checks
 * where things end up. The fixture's helpers make the objects, and Steps advances the world by
 * 0.02 s a step, so 50 steps are one second. Results are read from transforms, from body
 * velocities and from the counters of PhysicsWorld::Current(). Contact callbacks go through the
 * log of ContactRecorder, which the recorded objects share, so their order across objects can be
 * compared.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"

// The recorder the physics tests share is registered once, here.
KERBSIDE_COMPONENT(physics_test::ContactRecorder, "PhysicsTestContactRecorder") {}

namespace {

using engine::Vector3;
using physics_test::ContactRecorder;

class PhysicsWorldTest : public physics_test::PhysicsFixture {};

TEST_F(PhysicsWorldTest, ABodyFallsUnderGravityAndComesToRestOnTheGround) {
    Ground();
    engine::GameObject* box = Box("Box", {0, 5, 0});
    auto* rb = box->GetComponent<engine::Rigidbody>();

    Steps(25);  // half a second of free fall
    // After 0.5 s the speed is 9.81 x 0.5 = 4.905 m/s and the drop 0.5 x 9.81 x 0.25 = 1.226 m, so
    // y is near 3.77. The height gets the wider tolerance because moving in steps strays a little
    // from the exact curve.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.05f);
    EXPECT_NEAR(box->transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);

    Steps(150);
    // At rest the centre of a 1 m box lies half its height above the ground, whose top is at y =
    // 0.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
    EXPECT_NEAR(engine::Quaternion::Angle(box->transform().rotation(), {}), 0, 0.5f);
}

TEST_F(PhysicsWorldTest, GravityIsAWorldSettingAndBodiesMayOptOut) {
    engine::Physics::SetGravity({0, -2, 0});
    EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -2, 0));
    engine::GameObject* falling = Box("Falling", {0, 10, 0});
    engine::GameObject* floating = Box("Floating", {5, 10, 0});
    floating->GetComponent<engine::Rigidbody>()->useGravity = false;

    Steps(50);
    EXPECT_NEAR(falling->GetComponent<engine::Rigidbody>()->velocity().y, -2.0f, 0.02f);
    // Compared exactly: without gravity the body must not drift even by a rounding error.
    EXPECT_EQ(floating->transform().position().y, 10.0f);

    floating->GetComponent<engine::Rigidbody>()->useGravity = true;
    Steps(50);
    // One second at 2 m/s² is a drop of about 1 m, so 9.5 leaves a wide margin and still proves
    // that gravity acts again.
    EXPECT_LT(floating->transform().position().y, 9.5f);
}

TEST_F(PhysicsWorldTest, LayersToldToIgnoreEachOtherPassThrough) {
    engine::GameObject* ground = Ground();
    ground->layer = 9;
    engine::GameObject* ghost = Box("Ghost", {0, 2, 0});
    ghost->layer = 8;
    engine::GameObject* solid = Box("Solid", {3, 2, 0});
    solid->layer = 10;
    engine::Physics::IgnoreLayerCollision(8, 9);
    // The pair is asked for in the opposite order to show that ignoring works both ways.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(10, 9));

    Steps(100);
    // Two seconds of free fall from y = 2 end near -17.6, far below the ground.
    EXPECT_LT(ghost->transform().position().y, -5.0f);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);

    // Telling them to collide again takes effect on the next step.
    engine::Physics::IgnoreLayerCollision(8, 9, false);
    ghost->transform().SetPosition({0, 2, 0});
    // A teleport keeps the velocity, so the speed gained in the fall has to be cleared or the
    // ghost would strike the ground at almost 20 m/s.
    ghost->GetComponent<engine::Rigidbody>()->SetVelocity({});
    Steps(100);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, ContactCallsComeAfterTheStepInJoinOrder) {
    engine::GameObject* ground = Ground();
    physics_test::PhysicsFixture::Record(ground);
    engine::GameObject* a = Ball("A", {-3, 1, 0});
    engine::GameObject* b = Ball("B", {3, 1, 0});
    Record(a);
    Record(b);

    // Both land in the same step: the ground joined first, then A, then B;
    // for one contact the earlier collider's side hears it first.
    ASSERT_TRUE(eng().RunUntil([] { return !ContactRecorder::Log().empty(); }, 3, 0.02f));
    // The run stops as soon as something is logged, so the log holds the calls of the landing step
    // alone and can be compared as a whole.
    std::vector<std::string> expected{"Ground.CollisionEnter:A", "A.CollisionEnter:Ground",
                                      "Ground.CollisionEnter:B", "B.CollisionEnter:Ground"};
    EXPECT_EQ(ContactRecorder::Calls(), expected);
}

TEST_F(PhysicsWorldTest, StatsCountWhatIsInTheWorld) {
    Ground();
    Box("Box", {0, 0.5f, 0});
    Trigger("Zone", {5, 0, 0}, {2, 2, 2});
    Steps(2);
    engine::PhysicsWorld::Stats s = engine::PhysicsWorld::Current().stats();
    // Each collider counts in one place: the box through its body, the ground as static, and the
    // zone as a trigger but not as a static collider.
    EXPECT_EQ(s.bodies, 1);
    EXPECT_EQ(s.staticColliders, 1);
    EXPECT_EQ(s.triggers, 1);
    EXPECT_EQ(s.contacts, 1);  // the box on the ground
}

TEST_F(PhysicsWorldTest, CopiesOfATemplateBodyAreBodiesOfTheirOwn) {
    Ground();
    engine::GameObject* original = Box("Crate", {0, 3, 0}, {1, 1, 1}, 20);
    original->GetComponent<engine::Rigidbody>()->drag = 0.5f;
    engine::GameObject* copy = engine::Instantiate(*original);
    copy->transform().SetPosition({4, 3, 0});
    auto* rb = copy->GetComponent<engine::Rigidbody>();
    EXPECT_EQ(rb->mass, 20.0f);
    EXPECT_EQ(rb->drag, 0.5f);
    Steps(150);
    EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy->transform().position().x, 4.0f, 0.01f);
    // Two bodies in the world show that the copy got its own instead of sharing the original's.
    EXPECT_EQ(engine::PhysicsWorld::Current().stats().bodies, 2);
}

}  // namespace
