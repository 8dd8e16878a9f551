/*
 * Builds small physics worlds in code, steps them at 0.02 s a frame and checks where bodies come
 * to rest and which contact calls arrive. The first half covers solid colliders: shapes, meshes,
 * live changes and collision calls. The second half covers triggers: entry, exit, deactivation and
 * which pairs count. Tests that check calls attach a recorder before stepping, then read one log
 * shared by the recorders, which the fixture empties around each test. Counts are totals since the
 * test began, so a second entry is expected as 2, not 1.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"

namespace {

using engine::Vector3;
using physics_test::ContactRecorder;

// A trigger that switches its own collider off when something enters (the
// stop and check-point triggers do this).
class SelfDisablingTrigger : public engine::Component {
protected:
    // Runs while contact calls are still being handed out, so the collider leaves the world in the
    // middle of delivery. The lookup by the base type finds whatever shape the object carries.
    void OnTriggerEnter(engine::Collider&) override {
        GetComponent<engine::Collider>()->SetEnabled(false);
    }
};

class ColliderTest : public physics_test::PhysicsFixture {};

struct ShapeCase {
    const char* name;
    std::function<void(engine::GameObject*)> build;
    // The ground's top is y = 0, so this is the distance from the origin down to the collider's
    // lowest point, and it is negative when the whole collider sits above the origin.
    float restHeight;  // of the object's origin on the ground
};

class ColliderShapes : public physics_test::PhysicsFixture,
                       public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ColliderShapes, RestOnTheGroundAtTheirSize) {
    Ground();
    engine::GameObject* o = Make("Shape", {0, 3, 0});
    GetParam().build(o);
    o->AddComponent<engine::Rigidbody>();
    // Four simulated seconds. A fall from 3 m takes about 0.8 s, which leaves the rest for
    // settling.
    Steps(200);
    EXPECT_NEAR(o->transform().position().y, GetParam().restHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Collider, ColliderShapes,
    ::testing::Values(
        ShapeCase{"Box",
                  [](auto* o) {
                      // The height of 2 puts the underside 1 below the origin. The "template"
                      // keyword is needed because the type of o is deduced, so the compiler could
                      // not otherwise read the angle bracket as an argument list.
                      o->template AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
                  },
                  1.0f},
        ShapeCase{"BoxWithCentre",
                  [](auto* o) {
                      auto* b = o->template AddComponent<engine::BoxCollider>();
                      // Raising the centre by half the default height of 1 brings the underside
                      // level with the origin, so the origin itself ends at 0.
                      b->SetCenter({0, 0.5f, 0});
                  },
                  0.0f},
        ShapeCase{"ScaledBox",
                  [](auto* o) {
                      // The default unit box doubles to 2 high, giving a half height of 1. A
                      // collider that ignored the object's scale would rest at 0.5.
                      o->transform().SetLocalScale({2, 2, 2});
                      o->template AddComponent<engine::BoxCollider>();
                  },
                  1.0f},
        ShapeCase{
            "Sphere",
            [](auto* o) { o->template AddComponent<engine::SphereCollider>()->SetRadius(0.7f); },
            0.7f},
        ShapeCase{"LyingCapsule",
                  [](auto* o) {
                      auto* c = o->template AddComponent<engine::CapsuleCollider>();
                      c->SetRadius(0.4f);
                      // Lays the long axis flat, so the radius alone decides the resting height
                      // and the capsule's length plays no part.
                      c->SetDirection(0);
                  },
                  0.4f},
        ShapeCase{"ChildCollider",
                  [](auto* o) {
                      // The collider is on the child while the Rigidbody goes on the parent, so
                      // the body has to gather shapes from below it. The unit box centred at +1
                      // has its underside at +0.5, which leaves the parent's origin at -0.5.
                      engine::GameObject* child = engine::GameObject::Create("Part", o);
                      child->transform().SetLocalPosition({0, 1, 0});
                      child->AddComponent<engine::BoxCollider>();
                  },
                  -0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ColliderTest, AStaticTriangleMeshHoldsBodiesUp) {
    engine::GameObject* road = Make("Road", {0, 0, 0});
    // Two triangles make a 40 by 40 square. Their index order matters: for 0, 2, 1 the cross
    // product of the two edges from vertex 0 is (0, 1600, 0), so the face points up towards the
    // falling bodies, and the same holds for 0, 3, 2.
    road->AddComponent<engine::MeshCollider>()->SetMesh(
        {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}}, {0, 2, 1, 0, 3, 2});
    // Both bodies come down where x equals z, which is the diagonal edge the two triangles share,
    // so a gap along that seam would show here.
    engine::GameObject* ball = Ball("Ball", {3, 2, 3});
    engine::GameObject* box = Box("Box", {-3, 2, -3});
    Steps(150);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, AMeshWithABadIndexOrUnderABodyIsLeftOutWithAnError) {
    engine::LogCapture log;
    engine::GameObject* bad = Make("Bad", {});
    bad->AddComponent<engine::MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                       {0, 1, 7});
    // Box adds a Rigidbody, and that is what makes the mesh added next unacceptable; its indices
    // are in range.
    engine::GameObject* moving = Box("Moving", {5, 5, 0});
    moving->AddComponent<engine::MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                          {0, 1, 2});
    Steps(1);
    EXPECT_TRUE(
        log.Contains("MeshCollider on 'Bad' is left out: index 7 is outside its 3 vertices"));
    EXPECT_TRUE(log.Contains(
        "MeshCollider on 'Moving' is left out: a mesh cannot be part of a moving body"));
    // No ground is made here, and the box on 'Moving' belongs to a body, so a count above zero
    // would mean one of the meshes got in.
    EXPECT_EQ(engine::PhysicsWorld::Current().stats().staticColliders, 0);
}

TEST_F(ColliderTest, DisablingAColliderTakesItOutOfTheWorldAndEnablingPutsItBack) {
    engine::GameObject* ground = Ground();
    auto* floor = ground->GetComponent<engine::BoxCollider>();
    engine::GameObject* first = Box("First", {0, 2, 0});
    Steps(100);
    EXPECT_NEAR(first->transform().position().y, 0.5f, 0.02f);

    floor->SetEnabled(false);
    Steps(50);
    // One second of free fall covers about 4.9 m, and -1 is the slab's underside, so the box has
    // really gone through. A body left asleep on the vanished floor would fail here too.
    EXPECT_LT(first->transform().position().y, -1.0f);

    floor->SetEnabled(true);
    // A fresh box is needed because the first is already below the slab, where a restored floor
    // cannot catch it.
    engine::GameObject* second = Box("Second", {5, 2, 0});
    Steps(100);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f);
}

TEST_F(ColliderTest, ChangingTheSizeOfALiveColliderReshapesIt) {
    Ground();
    engine::GameObject* box = Box("Box", {0, 2, 0});
    Steps(100);
    // The box grows about its centre at 0.5, so its underside is suddenly at -1, a metre deep in
    // the ground. It must be pushed out until the centre stands at 1.5.
    box->GetComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
    Steps(100);
    EXPECT_NEAR(box->transform().position().y, 1.5f, 0.02f);
}

TEST_F(ColliderTest, CollisionCallsCarryTheOtherObjectItsTagTheImpactSpeedAndThePoints) {
    engine::GameObject* ground = Ground();
    Record(ground);
    engine::GameObject* ball = Ball("Ball", {0, 5.5f, 0});
    Record(ball);
    Steps(100);

    // The ball lands after about one second and then lies there for another, so a count of 1 also
    // shows that lasting contact does not repeat the call. Asserting here guarantees that the
    // searches below find an entry to dereference.
    ASSERT_EQ(ContactRecorder::Count("CollisionEnter", "Ball"), 1);
    ASSERT_EQ(ContactRecorder::Count("CollisionEnter", "Ground"), 1);
    const auto& log = ContactRecorder::Log();
    // This refers to an element inside the log's vector. Further steps may append entries and move
    // the storage, so it must not be used after the next call to Steps.
    const auto& onBall =
        *std::find_if(log.begin(), log.end(), [](const auto& e) { return e.receiver == "Ball"; });
    EXPECT_EQ(onBall.other, "Ground");
    EXPECT_EQ(onBall.otherTag, "Road");
    EXPECT_FALSE(onBall.otherHasBody);
    // A 5 m drop: about 9.9 m/s, the ground coming up at the ball.
    EXPECT_NEAR(onBall.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.3f);
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(onBall.contacts[0].normal.y, 1.0f, 1e-3f);
    // The ground's entry mirrors the ball's. Velocity is the other object's minus the receiver's,
    // here -9.9 - 0, and the normal points towards the receiver, here downwards.
    const auto& onGround =
        *std::find_if(log.begin(), log.end(), [](const auto& e) { return e.receiver == "Ground"; });
    EXPECT_EQ(onGround.other, "Ball");
    EXPECT_TRUE(onGround.otherHasBody);
    EXPECT_NEAR(onGround.relativeVelocity.y, -std::sqrt(2 * 9.81f * 5), 0.3f);
    ASSERT_FALSE(onGround.contacts.empty());
    EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-3f);

    // Lifted off: one exit on each side.
    ball->transform().SetPosition({0, 5, 0});
    // Three steps let the ball sink only about 2 cm from its new height, so it cannot land again
    // and blur the exit counts.
    Steps(3);
    EXPECT_EQ(ContactRecorder::Count("CollisionExit", "Ball", "Ground"), 1);
    EXPECT_EQ(ContactRecorder::Count("CollisionExit", "Ground", "Ball"), 1);
}

TEST_F(ColliderTest, CollisionsOfAChildColliderReachTheBodysObjectToo) {
    Ground();
    engine::GameObject* bus = Make("Bus", {0, 3, 0});
    // Make sets a world position even under a parent, so the shell coincides with the bus rather
    // than sitting 3 m above it.
    engine::GameObject* shell = Make("Shell", {0, 3, 0}, bus);
    shell->AddComponent<engine::BoxCollider>()->SetSize({2, 1, 4});
    bus->AddComponent<engine::Rigidbody>();
    Record(bus);
    Record(shell);
    Steps(100);
    EXPECT_EQ(ContactRecorder::Count("CollisionEnter", "Bus", "Ground"), 1);
    EXPECT_EQ(ContactRecorder::Count("CollisionEnter", "Shell", "Ground"), 1);
}

TEST_F(ColliderTest, ADisabledComponentHearsNoContactCalls) {
    Ground();
    engine::GameObject* ball = Ball("Ball", {0, 2, 0});
    Record(ball)->SetEnabled(false);
    Steps(100);
    EXPECT_TRUE(ContactRecorder::Log().empty());
}

// ---- triggers -------------------------------------------------------------------

class TriggerTest : public physics_test::PhysicsFixture {
protected:
    // A weightless body sliding along x through a trigger at the origin.
    engine::GameObject* Mover(const std::string& name, float x, float speed) {
        // Box supplies the Rigidbody that the next lines fetch. With no ground in these tests,
        // gravity would pull the body out of the zone.
        engine::GameObject* m = Box(name, {x, 0, 0});
        auto* rb = m->GetComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({speed, 0, 0});
        return m;
    }
};

TEST_F(TriggerTest, EnterAndExitFireOncePerPassageOnBothSides) {
    engine::GameObject* zone = Trigger("Zone", {0, 0, 0}, {4, 4, 4});
    Record(zone);
    engine::GameObject* bus = Mover("Bus", -6, 10);
    Record(bus);
    // Two seconds at 10 m/s carry the bus from -6 to about 14. With its half width of 0.5 it
    // overlaps the zone while its centre is between -2.5 and 2.5.
    Steps(100);  // through and out the far side
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Zone", "Bus"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Zone", "Bus"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Bus", "Zone"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Bus", "Zone"), 1);
    EXPECT_EQ(ContactRecorder::Count("CollisionEnter"), 0);

    bus->GetComponent<engine::Rigidbody>()->SetVelocity({-10, 0, 0});  // and back again
    Steps(100);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Zone", "Bus"), 2);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Zone", "Bus"), 2);
}

TEST_F(TriggerTest, AnObjectInsideThatIsDeactivatedOrDestroyedExitsOnce) {
    engine::GameObject* zone = Trigger("Zone", {0, 0, 0}, {6, 6, 6});
    Record(zone);
    // The two bodies stand still at -1 and 1, leaving a 1 m gap between them, so the zone is the
    // only thing either one touches.
    engine::GameObject* a = Mover("A", -1, 0);
    engine::GameObject* b = Mover("B", 1, 0);
    Steps(2);
    ASSERT_EQ(ContactRecorder::Count("TriggerEnter", "Zone"), 2);

    a->SetActive(false);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Zone", "A"), 1);  // at once, from the call
    Steps(5);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Zone", "A"), 1);

    engine::Destroy(b);
    Steps(5);
    // The log keeps names as strings, so the destroyed object can still be counted; the pointer b
    // must not be used after Destroy.
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Zone", "B"), 1);

    a->SetActive(true);  // back inside: a new entry
    Steps(2);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Zone", "A"), 2);
}

TEST_F(TriggerTest, ATriggerThatIsDeactivatedReleasesWhatWasInside) {
    engine::GameObject* zone = Trigger("Zone", {0, 0, 0}, {6, 6, 6});
    Record(zone);
    engine::GameObject* bus = Mover("Bus", 0, 0);
    Record(bus);
    Steps(2);
    zone->SetActive(false);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Bus", "Zone"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Zone"), 0);  // its own object is inactive
    Steps(5);
    zone->SetActive(true);
    Steps(2);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Bus", "Zone"), 2);
}

TEST_F(TriggerTest, ATriggerMayDisableItsOwnColliderWhenEntered) {
    engine::GameObject* stop = Trigger("Stop", {0, 0, 0}, {4, 4, 4});
    stop->AddComponent<SelfDisablingTrigger>();
    // Two components on this object hear the entry. Whichever is called first, the recorder must
    // still get its call although the collider is switched off during delivery.
    Record(stop);
    engine::GameObject* bus = Mover("Bus", -5, 10);
    Record(bus);
    Steps(100);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Stop", "Bus"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Bus", "Stop"), 1);
    // The exit comes from the collider's removal, because the bus never gets to leave the zone by
    // moving.
    EXPECT_EQ(ContactRecorder::Count("TriggerExit", "Bus", "Stop"), 1);
    EXPECT_FALSE(stop->GetComponent<engine::BoxCollider>()->IsInWorld());
}

TEST_F(TriggerTest, StandingThingsNeverTriggerEachOther) {
    engine::GameObject* zone = Trigger("Zone", {0, 0, 0}, {6, 6, 6});
    Record(zone);
    // Lamp and Marker both lie inside the zone, but none of the three objects has a Rigidbody, so
    // no pair is reported.
    Make("Lamp", {0, 0, 0})->AddComponent<engine::BoxCollider>();
    Trigger("Marker", {1, 0, 0}, {1, 1, 1});
    Steps(5);
    EXPECT_TRUE(ContactRecorder::Log().empty());
}

TEST_F(TriggerTest, KinematicBodiesAndTriggersOnBodiesCountAsMoving) {
    engine::GameObject* zone = Trigger("Zone", {0, 0, 0}, {6, 6, 6});
    Record(zone);
    engine::GameObject* parked = Box("Parked", {0, 0, 0});
    parked->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // A trigger volume riding on a body (the vehicle's pick-up sensor).
    engine::GameObject* car = Box("Car", {20, 0, 0});
    car->GetComponent<engine::Rigidbody>()->useGravity = false;
    // The sensor overlaps the car's own box from the start. The recorder goes on the car, so the
    // test also relies on a child's trigger calls reaching the body's object.
    engine::GameObject* sensor = Make("Sensor", {20, 0, 0}, car);
    auto* s = sensor->AddComponent<engine::SphereCollider>();
    s->SetIsTrigger(true);
    s->SetRadius(1.5f);
    Record(car);
    Steps(2);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Zone", "Parked"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Car"), 0);
    // The car's own sensor never reports the car itself.
    car->transform().SetPosition({0, 10, 0});
    // The post's near face is at z = 0.85. The car's box ends at 0.5 and the sensor reaches 1.5,
    // so only the sensor can touch it. It has no body of its own, yet it counts because the sensor
    // rides on one.
    Make("Post", {0, 10, 1})->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 3, 0.3f});
    Steps(2);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Car", "Post"), 1);
    EXPECT_EQ(ContactRecorder::Count("TriggerEnter", "Car", "Car"), 0);
}

TEST_F(TriggerTest, ABodyPassingThroughTwoTriggersHearsEachOnceInOrder) {
    engine::GameObject* first = Trigger("First", {0, 0, 0}, {4, 4, 4});
    // The zones end at 2 and begin at 4. That gap is wider than the 1 m bus, so it has left the
    // first before it meets the second; a narrower gap would put the second entry before the first
    // exit.
    engine::GameObject* second = Trigger("Second", {6, 0, 0}, {4, 4, 4});
    Record(first);
    Record(second);
    // The bus carries no recorder, so the expected list holds the zones' side alone.
    Mover("Bus", -5, 5);
    Steps(200);
    std::vector<std::string> expected{"First.TriggerEnter:Bus", "First.TriggerExit:Bus",
                                      "Second.TriggerEnter:Bus", "Second.TriggerExit:Bus"};
    EXPECT_EQ(ContactRecorder::Calls(), expected);
}

}  // namespace

KERBSIDE_COMPONENT(SelfDisablingTrigger, "PhysicsTestSelfDisablingTrigger") {}
