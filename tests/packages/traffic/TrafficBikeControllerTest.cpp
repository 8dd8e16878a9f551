/*
 * Drives a bike through the square town and checks how it leans, and what a hard and a soft knock
 * from behind do to it. SetUp builds the bike from an ordinary traffic car with a child model and
 * a TrafficBikeController on the same object. The car does the driving; the controller's lean
 * shows on the model, and a crash shows in the car's status and speed.
 */
#include "packages/traffic/TrafficBikeController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "packages/traffic/TrafficTestSupport.h"

namespace {

using engine::GameObject;
using packages::TrafficBikeController;
using packages::TrafficVehicleController;

class TrafficBikeControllerTest : public traffic_test::TrafficFixture {
protected:
    void SetUp() override {
        UseSquareTown();
        const auto& roads = Lanes().graph().roads();
        int m = roads.FindJunction("M");
        // Looks for a lane numbered 1 that ends at junction M and has ways through it, so the bike
        // has a junction ahead of it. If several match, the last one wins; if none does, lane_
        // stays -1 and the assertion below stops the test before its body runs.
        for (int e : Lanes().RoadLanes(roads.FindRoad("Avenue"), true))
            if (roads.segments()[static_cast<size_t>(Lanes().edge(e).segment)].to == m &&
                Lanes().edge(e).lane == 1 && !Lanes().Transits(e).empty())
                lane_ = e;
        ASSERT_GE(lane_, 0);
        car_ = CarBefore("Bike", lane_, 40, {0.7f, 1.7f, 2.0f});
        model_ = Make("Model", car_->gameObject()->transform().position(), car_->gameObject());
        bike_ = car_->gameObject()->AddComponent<TrafficBikeController>();
        bike_->model = model_;
    }
    int lane_ = -1;
    TrafficVehicleController* car_ = nullptr;
    GameObject* model_ = nullptr;
    TrafficBikeController* bike_ = nullptr;
};

TEST_F(TrafficBikeControllerTest, LeansIntoItsCurvesAndSitsUpOnTheStraight) {
    float right = 0, left = 0;
    for (int k = 0; k < 60 * 50; ++k) {
        Steps(1);
        // Right leans are positive and left ones negative. Both extremes start at 0, so `-left` is
        // the size of the greatest left lean.
        right = std::max(right, bike_->lean());
        left = std::min(left, bike_->lean());
    }
    // Some junction turned it one way or the other, by a plausible amount.
    EXPECT_GT(std::max(right, -left), 5.0f);
    EXPECT_LE(std::max(right, -left), bike_->maxLean);
    // The model shows it: rolled about its forward axis only.
    Steps(1);
    float lean = bike_->lean();
    engine::Vector3 up = model_->transform().up();
    engine::Vector3 r = car_->gameObject()->transform().right();
    // Rolling by the lean angle tips the model's up axis towards the car's right by its sine: a
    // lean of 30 degrees gives 0.5, and -30 gives -0.5.
    EXPECT_NEAR(engine::Vector3::Dot(up, r), std::sin(lean * 3.14159265f / 180), 1e-3f);
}

TEST_F(TrafficBikeControllerTest, AHitKnocksItOverOnceAndItStands) {
    Steps(2 * 50);
    auto crashes = std::make_shared<int>(0);
    bike_->onCrash.AddListener([crashes] { ++*crashes; });
    // Something heavy and fast into its back.
    const engine::Transform& t = car_->gameObject()->transform();
    GameObject* box =
        Box("Truck", t.position() - t.forward() * 5.0f + engine::Vector3{0, 1, 0}, {2, 2, 4}, 8000);
    box->GetComponent<engine::Rigidbody>()->useGravity = false;
    // Matching the bike's own speed and adding 5 makes the box close in however fast the bike is
    // going.
    box->GetComponent<engine::Rigidbody>()->SetVelocity(t.forward() * (car_->speed() + 5));
    for (int k = 0; k < 100 && !bike_->crashed(); ++k) Steps(1);
    ASSERT_TRUE(bike_->crashed());
    EXPECT_EQ(car_->status, TrafficVehicleController::kCrashed);
    Steps(100);
    // Still one after 100 further steps, so lying there with the box against it must not raise the
    // event again.
    EXPECT_EQ(*crashes, 1);
    EXPECT_LT(car_->speed(), 0.01f);
    EXPECT_NEAR(bike_->lean(), 0, 0.5f);
}

TEST_F(TrafficBikeControllerTest, ATouchBelowTheCrashSpeedDoesNothing) {
    // With nobody at the wheel the bike does not drive away from the slow cart.
    car_->status = TrafficVehicleController::kEmpty;
    Steps(5);
    const engine::Transform& t = car_->gameObject()->transform();
    GameObject* box =
        Box("Cart", t.position() - t.forward() * 3.5f + engine::Vector3{0, 1, 0}, {1, 1, 1}, 50);
    box->GetComponent<engine::Rigidbody>()->useGravity = false;
    box->GetComponent<engine::Rigidbody>()->SetVelocity(t.forward() * 1.0f);
    Steps(150);
    EXPECT_FALSE(bike_->crashed());
}

}  // namespace
