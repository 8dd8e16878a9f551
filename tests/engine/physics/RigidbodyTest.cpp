/*
 * Checks how a rigid body answers to forces, constraints, kinematic mode, teleports and being
 * added or switched off while the world runs. Most tests set up one or two objects, change the
 * body through its setters or fields and compare position and velocity after a known number of
 * 0.02 s steps. Where a body must hold still the comparison is exact; where it moves, the expected
 * value is worked out from mass, force and time. BreakLoose stands for game code that changes the
 * world from inside a collision callback.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"

namespace {

using engine::ForceMode;
using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;

// Street furniture that breaks loose: on a hard enough hit by the player it
// gets a body of its own and an impulse along the hit.
class BreakLoose : public engine::Component {
public:
    // The lowest relative speed, in m/s, at which a hit breaks the object loose.
    float threshold = 3.0f;
    float mass = 50.0f;
    // Multiplied by the hit speed to give the impulse, so harder hits throw the object further.
    float impulsePerSpeed = 40.0f;
    // Set on the first hard hit; later collisions then return early, so no second Rigidbody is
    // added.
    bool broken = false;
    // Holds the speed of the last player hit that was examined, including one too soft to break
    // anything.
    float hitSpeed = 0;

protected:
    void OnCollisionEnter(const engine::Collision& c) override {
        if (broken || !c.gameObject || c.gameObject->tag != "Player") return;
        hitSpeed = c.relativeVelocity.Magnitude();
        if (hitSpeed < threshold) return;
        broken = true;
        auto* rb = gameObject()->AddComponent<engine::Rigidbody>();
        // The mass has to be set before the push, because an impulse changes the speed by impulse
        // / mass. A hit at 12 m/s gives 40 x 12 = 480, which is 9.6 m/s for 50 kg.
        rb->mass = mass;
        // The direction is the way the hitting body faces, not the contact normal.
        rb->AddForce(c.rigidbody->transform().forward() * impulsePerSpeed * hitSpeed,
                     ForceMode::Impulse);
    }
};

class RigidbodyTest : public physics_test::PhysicsFixture {};

TEST_F(RigidbodyTest, AKinematicBodyHoldsItsPlaceAndCarriesWhatLandsOnIt) {
    engine::GameObject* shelf = Box("Shelf", {0, 3, 0}, {4, 0.2f, 4});
    shelf->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    engine::GameObject* ball = Ball("Ball", {0, 5, 0});
    Steps(150);
    // Exact on purpose: the ball landing on the shelf must not shift it in the least.
    EXPECT_EQ(shelf->transform().position(), Vector3(0, 3, 0));
    EXPECT_EQ(shelf->GetComponent<engine::Rigidbody>()->velocity(), Vector3());
    // The shelf is 0.2 thick, so its top is at 3.1, and the ball's centre rests one radius of 0.5
    // above that.
    EXPECT_NEAR(ball->transform().position().y, 3.1f + 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, Constraints122HoldXAndZAndEveryTurnWhileYStaysFree) {
    Ground();
    engine::GameObject* bus = Box("Bus", {2, 3, -4}, {2, 2, 6}, 1000);
    bus->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    auto* rb = bus->GetComponent<engine::Rigidbody>();
    // The speeds are given before the constraints so that the freezing itself can be seen. The y
    // speed is zero here, which is why the whole vector can be compared with zero below.
    rb->SetVelocity({4, 0, 3});
    rb->SetAngularVelocity({0, 2, 0});
    rb->SetConstraints(static_cast<RigidbodyConstraints>(122));
    EXPECT_EQ(rb->velocity(), Vector3());  // frozen axes lose their speed at once
    EXPECT_EQ(rb->angularVelocity(), Vector3());
    Vector3 start = bus->transform().position();
    Quaternion turn = bus->transform().rotation();

    for (int k = 0; k < 100; ++k) {
        // On 1000 kg this is 50 m/s² along x and z, renewed before every step. The exact checks
        // inside the loop show that the frozen axes do not move at all, rather than being pulled
        // back afterwards.
        rb->AddForce({50000, 0, -50000});
        rb->AddTorque({0, 80000, 30000});
        Steps(1);
        ASSERT_EQ(bus->transform().position().x, start.x);
        ASSERT_EQ(bus->transform().position().z, start.z);
        ASSERT_EQ(bus->transform().rotation(), turn);
    }
    EXPECT_NEAR(bus->transform().position().y, 1.0f, 0.02f);  // fell and rests

    rb->SetConstraints(RigidbodyConstraints::None);
    // The impulse gives 5000 / 1000 = 5 m/s. Ten steps last 0.2 s, so the bus could slide up to 1
    // m, and 0.2 m leaves room for friction.
    rb->AddForce({5000, 0, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_GT(bus->transform().position().x, start.x + 0.2f);
}

TEST_F(RigidbodyTest, KinematicWith122HoldsThenFallsOnceDynamicAgain) {
    Ground();
    engine::GameObject* bus = Box("Bus", {0, 2, 0}, {2, 2, 6}, 1000);
    auto* rb = bus->GetComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetConstraints(static_cast<RigidbodyConstraints>(122));
    Steps(50);
    EXPECT_EQ(bus->transform().position(), Vector3(0, 2, 0));
    // Code may still move a kinematic body.
    bus->transform().SetPosition({0, 3, 0});
    Steps(5);
    EXPECT_EQ(bus->transform().position(), Vector3(0, 3, 0));

    rb->SetIsKinematic(false);  // constraints stay: it settles straight down
    Steps(100);
    EXPECT_NEAR(bus->transform().position().y, 1.0f, 0.02f);
    // Exact zeros, because the constraints set while the body was kinematic still hold x and z
    // during the fall.
    EXPECT_EQ(bus->transform().position().x, 0.0f);
    EXPECT_EQ(bus->transform().position().z, 0.0f);
}

// One way of applying a force, with the speed it should give; the name becomes the last part of
// the test's name.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float applied;
    float expectedSpeed;  // after one step, for a 2 kg body
};

class RigidbodyForceModes : public physics_test::PhysicsFixture,
                            public ::testing::WithParamInterface<ForceCase> {};

TEST_P(RigidbodyForceModes, ChangeTheVelocityAsTheirKindSays) {
    engine::GameObject* o = Box("Body", {0, 10, 0}, {1, 1, 1}, 2);
    auto* rb = o->GetComponent<engine::Rigidbody>();
    // Gravity and angular drag are switched off so that the applied force is what the check on the
    // speed measures.
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->AddForce({GetParam().applied, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    Steps(1);  // continuous forces last one step only
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

// With 10 applied to 2 kg for 0.02 s, Force gives 10 / 2 x 0.02 = 0.1 m/s and Acceleration, which
// leaves out the mass, 0.2. Impulse leaves out the time and gives 10 / 2 = 5, and VelocityChange
// leaves out both and gives 10.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, RigidbodyForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10, 10.0f / 2 * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10, 10.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 10, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10, 10.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RigidbodyTest, DragSlowsTheBodyByOneOverOnePlusDragTimesTheStep) {
    engine::GameObject* o = Box("Body", {0, 10, 0});
    auto* rb = o->GetComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->drag = 1;
    rb->SetVelocity({10, 0, 0});
    Steps(50);
    // Each step divides the speed by 1 + 1 x 0.02 = 1.02. After 50 steps that is 10 / 2.69, about
    // 3.72 m/s, whereas exact exponential decay would give 3.68.
    EXPECT_NEAR(rb->velocity().x, 10.0f / std::pow(1.02f, 50.0f), 1e-3f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    engine::GameObject* o = Box("Body", {0, 10, 0});
    auto* rb = o->GetComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 5});
    Steps(10);
    // The first ten steps took the body to z = 1; this puts z back to 0. Ending at z = 1 again
    // shows that it moved on from the new place with its old speed of 5 m/s for 0.2 s.
    o->transform().SetPosition({100, 10, 0});
    Steps(10);
    EXPECT_NEAR(o->transform().position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(o->transform().position().z, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ARigidbodyAddedAtRunTimeTakesOverTheObjectsColliders) {
    Ground();
    engine::GameObject* hydrant = Make("Hydrant", {0, 0.5f, 0});
    hydrant->AddComponent<engine::BoxCollider>();
    Steps(5);
    // The ground and the hydrant, which has a collider but no body yet.
    EXPECT_EQ(engine::PhysicsWorld::Current().stats().staticColliders, 2);

    auto* rb = hydrant->AddComponent<engine::Rigidbody>();
    rb->mass = 10;  // set after adding, as code does; the push below uses it
    rb->useGravity = false;
    rb->AddForce({20, 0, 0}, ForceMode::Impulse);
    // Checked before any step: an impulse shows in the velocity at once, and 20 / 10 = 2 m/s
    // proves that the mass set a moment ago was used.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    // The hydrant's collider stops counting as static as soon as the body is there, without
    // waiting for a step.
    EXPECT_EQ(engine::PhysicsWorld::Current().stats().staticColliders, 1);
    Steps(25);
    EXPECT_GT(hydrant->transform().position().x, 0.5f);
    EXPECT_EQ(hydrant->GetComponent<engine::BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(RigidbodyTest, FurnitureBreaksLooseFromInsideItsCollisionCall) {
    Ground();
    engine::GameObject* pole = Make("Pole", {0, 1, 10});
    pole->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 2, 0.3f});
    auto* breaker = pole->AddComponent<BreakLoose>();
    // The car's front is at z = 2 and the pole's near face at 9.85, so at 12 m/s they meet after
    // about 0.65 s, well within the two seconds run below.
    engine::GameObject* car = Box("Car", {0, 0.8f, 0}, {2, 1.5f, 4}, 1500);
    car->tag = "Player";
    car->GetComponent<engine::BoxCollider>()->SetFriction(0);  // slides without slowing
    car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});

    Steps(100);
    ASSERT_TRUE(breaker->broken);
    EXPECT_GT(breaker->hitSpeed, 8.0f);
    auto* rb = pole->GetComponent<engine::Rigidbody>();
    // The body was added during the callback, and the pole still has it after the remaining steps.
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 50.0f);
    EXPECT_GT(pole->transform().position().z, 13.0f);  // knocked along the car's heading
}

TEST_F(RigidbodyTest, AnInactiveBodyLeavesTheWorldAndReturnsAtRest) {
    Ground();
    engine::GameObject* o = Box("Body", {0, 5, 0});
    auto* rb = o->GetComponent<engine::Rigidbody>();
    Steps(20);
    o->SetActive(false);
    // Leaving the world takes effect within SetActive, before the next step.
    EXPECT_FALSE(rb->IsSimulated());
    Vector3 held = o->transform().position();
    Steps(20);
    EXPECT_EQ(o->transform().position(), held);
    o->SetActive(true);
    EXPECT_TRUE(rb->IsSimulated());
    // The body had fallen for 0.4 s and was moving at nearly 4 m/s when it was switched off; that
    // speed must not come back with it.
    EXPECT_EQ(rb->velocity(), Vector3());
    Steps(150);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedWithMovePositionPushesWhatIsInItsWay) {
    Ground();
    engine::GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 4});
    auto* rb = pusher->GetComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    engine::GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5);
    Steps(5);
    for (int k = 1; k <= 100; ++k) {
        // Asks for the next absolute position before each step, 0.05 m further on, which is a
        // speed of 2.5 m/s. The last call asks for x = -2 + 5 = 3.
        rb->MovePosition({-2 + 0.05f * static_cast<float>(k), 0.5f, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-4f);
    // The pusher's front face ends at 3 + 0.5 = 3.5, so the crate's centre has to lie beyond it.
    EXPECT_GT(crate->transform().position().x, 3.5f);
}

TEST_F(RigidbodyTest, ANonPositiveMassIsReplacedWithATinyOneAndReported) {
    // Must exist before the steps run, since it is to catch the message they cause.
    engine::LogCapture log;
    engine::GameObject* o = Box("Body", {0, 5, 0});
    o->GetComponent<engine::Rigidbody>()->mass = 0;
    Steps(5);
    EXPECT_TRUE(log.Contains("mass 0.000000 is not positive"));
    EXPECT_LT(o->transform().position().y, 5.0f);  // still simulated
}

}  // namespace

KERBSIDE_COMPONENT(BreakLoose, "PhysicsTestBreakLoose") {}
