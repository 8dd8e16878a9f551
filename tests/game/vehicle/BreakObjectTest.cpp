/*
 * Runs a bus and a traffic car into cones and checks when a cone breaks. A cone has no Rigidbody
 * until it breaks; the player's bus at sufficient speed gives it one with the cone's own mass and
 * drag, and that body turns kinematic after delay seconds.
 */
#include "game/vehicle/BreakObject.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;

// Traffic cones from the furniture templates beside a driven Career level.
class BreakObjectTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
    }
    game::BreakObject* Cone(const engine::Vector3& at) {
        GameObject* cone = Place("furniture/TrafficCone", at);
        Steps(1);
        return cone->GetComponent<game::BreakObject>();
    }
    engine::Rigidbody* BodyOf(game::BreakObject* b) {
        return b->gameObject()->GetComponent<engine::Rigidbody>();
    }
};

TEST_F(BreakObjectTest, ACreepingBusLeavesItAFastOneKnocksItAboutUntilItSettles) {
    struct Case {
        float speed;
        bool breaks;
    } cases[] = {{1.0f, false}, {6.0f, true}};
    // The second cone stands 20 m from the first, clear of what the earlier case left behind.
    float x = -60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        game::BreakObject* cone = Cone(Yard(x, 40));
        DriveBusAt(Yard(x, 40), c.speed, 0.05f);
        StepSeconds(0.3f);
        EXPECT_GT(cone->currentBusVelocityMag, 0);
        EXPECT_EQ(cone->once, c.breaks);
        engine::Rigidbody* body = BodyOf(cone);
        EXPECT_EQ(body != nullptr, c.breaks);
        if (body) {
            EXPECT_FLOAT_EQ(body->mass, cone->rb_mass);
            EXPECT_FLOAT_EQ(body->drag, cone->rb_drag);
            EXPECT_FALSE(body->isKinematic());
            // Takes the bus away so that it does not push the cone while it settles.
            PlaceBus(Yard(150, -150, 0.5f));
            // The break fell somewhere in the first 0.3 s, so this check comes at most delay - 0.2
            // s after it, and the next one between delay and delay + 0.3 s after it.
            StepSeconds(cone->delay - 0.5f);
            EXPECT_FALSE(body->isKinematic());
            StepSeconds(0.5f);
            EXPECT_TRUE(body->isKinematic());  // frozen where it lies
        }
        x += 20;
    }
}

TEST_F(BreakObjectTest, OnlyThePlayersVehicleBreaksIt) {
    game::BreakObject* cone = Cone(Yard(-60, 40));
    GameObject* car = GameObject::Create("TrafficCar");
    car->tag = "Vehicle";
    car->transform().SetPosition(Yard(-60, 38.5f, 0.8f));
    car->AddComponent<engine::BoxCollider>()->SetSize({1.6f, 1.4f, 2});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->mass = 1200;
    body->SetVelocity({0, 0, 10});
    // Ten is well above the 6 m/s that breaks a cone, so speed cannot be the reason that this one
    // holds.
    cone->currentBusVelocityMag = 10;
    StepSeconds(0.5f);
    EXPECT_LT(body->velocity().z, 5);  // it ran into the cone
    EXPECT_FALSE(cone->once);
    EXPECT_EQ(BodyOf(cone), nullptr);
}

}  // namespace
