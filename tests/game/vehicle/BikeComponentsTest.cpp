/*
 * Puts a traffic bike on a town avenue and checks how its rider comes off. Seated, the rider's
 * bodies are kinematic and its colliders are off; after a hit from the player, or a call to
 * deadRider, it is detached, goes limp and is removed about ten seconds later. The two ways differ
 * in what they leave: a hit clears driving and sets the crashed status, while deadRider sets the
 * empty status and keeps driving true.
 */
#include "game/vehicle/BikeComponents.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/TrafficBikeController.h"
#include "packages/traffic/TrafficTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using packages::TrafficVehicleController;

// The game's traffic bike riding up the square town's avenue.
class BikeComponentsTest : public traffic_test::TrafficFixture {
protected:
    void SetUp() override {
        UseSquareTown();
        lane_ = Lanes().RoadLanes(Lanes().graph().roads().FindRoad("Avenue"), true).front();
        auto [e, along] = Before(lane_, 0);
        (void)along;
        bike_ = FromTemplate("traffic/Bike", e, 5);
        rider_ = bike_->transform().Find("Model/Rider");
        parts_ = bike_->GetComponent<game::BikeComponents>();
        driver_ = bike_->GetComponent<TrafficVehicleController>();
        ASSERT_NE(rider_, nullptr);
        ASSERT_NE(parts_, nullptr);
        Steps(1);
    }
    // The rider as it rides: bodies kinematic, colliders off.
    static void ExpectSeated(GameObject* rider) {
        for (auto* rb : rider->GetComponentsInChildren<engine::Rigidbody>(true))
            EXPECT_TRUE(rb->isKinematic());
        for (auto* c : rider->GetComponentsInChildren<engine::Collider>(true))
            EXPECT_FALSE(c->enabled());
    }
    static void ExpectLimp(GameObject* rider) {
        for (auto* rb : rider->GetComponentsInChildren<engine::Rigidbody>(true))
            EXPECT_FALSE(rb->isKinematic());
        int colliders = 0;
        for (auto* c : rider->GetComponentsInChildren<engine::Collider>(true)) {
            EXPECT_TRUE(c->enabled());
            ++colliders;
        }
        // Without this lower bound a rider with no colliders would pass the loop unchecked.
        EXPECT_GE(colliders, 3);
    }

    int lane_ = -1;
    GameObject* bike_ = nullptr;
    GameObject* rider_ = nullptr;
    game::BikeComponents* parts_ = nullptr;
    TrafficVehicleController* driver_ = nullptr;
};

TEST_F(BikeComponentsTest, AHitFromThePlayerThrowsTheRiderOffBackwardsAndTheBikeStands) {
    // Three seconds at 50 steps a second, time for the bike to pick up speed before the hit.
    Steps(3 * 50);
    ExpectSeated(rider_);
    ASSERT_GT(driver_->speed(), 5);
    ASSERT_TRUE(parts_->driving);
    // The player's bus runs into its back.
    const engine::Transform& t = bike_->transform();
    // The bus is 11.8 m long and centred 9 m behind the bike, so its front starts 9 - 5.9 = 3.1 m
    // back. Closing at 6 m/s it arrives in roughly half a second, well inside the 100 steps
    // allowed below.
    GameObject* bus = Box("Bus", t.position() - t.forward() * 9.0f + Vector3{0, 1.5f, 0},
                          {2.5f, 2.6f, 11.8f}, 12000);
    bus->tag = "Player";
    bus->transform().SetRotation(t.rotation());
    // Nothing drives this box, so gravity is off to let it keep its height and speed until the
    // hit.
    bus->GetComponent<engine::Rigidbody>()->useGravity = false;
    bus->GetComponent<engine::Rigidbody>()->SetVelocity(t.forward() * (driver_->speed() + 6));
    // A Ref turns false once its object is destroyed, which the raw rider_ pointer cannot show.
    engine::Ref<GameObject> rider = rider_;
    for (int k = 0; k < 100 && parts_->driving; ++k) Steps(1);
    ASSERT_FALSE(parts_->driving);
    EXPECT_EQ(driver_->status, TrafficVehicleController::kCrashed);
    // Off the bike, limp, and thrown back hard.
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_EQ(parts_->driver.Get(), nullptr);
    ExpectLimp(rider.Get());
    Vector3 thrown = rider->GetComponent<engine::Rigidbody>()->velocity();
    // Negative along the bike's forward axis means backwards, here at more than 20 m/s.
    EXPECT_LT(Vector3::Dot(thrown, t.forward()), -20.0f);
    // The bike stands where it was hit.
    Steps(2 * 50);
    EXPECT_LT(driver_->speed(), 0.01f);
    // Ten seconds on the rider is gone, the bike still there.
    Steps(7 * 50 + 25);
    // By now 475 steps, or 9.5 s, have passed since the hit; the next 50 make 10.5 s, so the
    // removal must fall between the two checks.
    EXPECT_TRUE(rider);
    Steps(50);
    EXPECT_FALSE(rider);
    EXPECT_TRUE(bike_->activeSelf());
}

TEST_F(BikeComponentsTest, ADeadRiderLeavesTheBikeEmptyWithItsEngineOn) {
    engine::Ref<GameObject> rider = rider_;
    parts_->deadRider();
    EXPECT_EQ(driver_->status, TrafficVehicleController::kEmpty);
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->transform().parent(), nullptr);
    ExpectLimp(rider.Get());
    // No further throw: the rider is no longer the bike's.
    Steps(50);
    // The flag a crash would clear must survive, which separates this path from a hit.
    EXPECT_TRUE(parts_->driving);
    EXPECT_LT(driver_->speed(), 0.01f);
    Steps(10 * 50);
    EXPECT_FALSE(rider);
    // Again, with no rider left, changes nothing more.
    parts_->deadRider();
    EXPECT_EQ(driver_->status, TrafficVehicleController::kEmpty);
}

TEST_F(BikeComponentsTest, ThePlayersFigureGoesLimpOnRequest) {
    GameObject* figure = Make("Figure", {40, 1, 0});
    auto* animator = figure->AddComponent<engine::Animator>();
    // The figure starts as a seated rider does, kinematic and with its collider off, so that the
    // checks at the end see a real change.
    figure->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    GameObject* limb = Make("Limb", {40, 1.5f, 0}, figure);
    auto* box = limb->AddComponent<engine::BoxCollider>();
    box->SetEnabled(false);
    parts_->player = figure;
    parts_->PlayerRagDoll();
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(figure->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(box->enabled());
}

}  // namespace
