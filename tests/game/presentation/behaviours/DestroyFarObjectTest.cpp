/*
 * Checks that DestroyFarObject switches a car's root off once it is too far from the player, and
 * that a car going off lowers currentVehicles on AIContoller, the count shared by all traffic.
 * Cars flagged isAuto stay however far away they are, and without a player the distance rule does
 * nothing.
 */
#include "game/presentation/behaviours/DestroyFarObject.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/vehicle/AIContoller.h"
#include "support/GameFixture.h"

namespace {

class DestroyFarObjectTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        traffic = engine::GameObject::Create("Traffic")->AddComponent<game::AIContoller>();
        player = engine::GameObject::Create("Player");
        traffic->player = player;
    }
    // A car with the clean-up on a child, as the traffic templates carry it.
    game::DestroyFarObject* Car(const engine::Vector3& at, engine::GameObject** root) {
        *root = engine::GameObject::Create("AIVehicle");
        (*root)->transform().SetPosition(at);
        // The component sits on a child, so myRoot tells it which object to switch off; the tests
        // check the root, not the body.
        auto* body = engine::GameObject::Create("Body", *root);
        auto* d = body->AddComponent<game::DestroyFarObject>();
        d->myRoot = *root;
        return d;
    }
    game::AIContoller* traffic = nullptr;
    engine::GameObject* player = nullptr;
};

TEST_F(DestroyFarObjectTest, FarCarsGoOffAndGiveTheirPlaceBack) {
    // Set by hand, since the cars are made directly here. One for each car, so every removal shows
    // as a step from 2 to 1 to 0.
    traffic->currentVehicles = 2;
    engine::GameObject *nearCar, *farCar;
    // The player stands at the origin, so 149 and 151 lie just either side of the cut-off
    // distance.
    Car({0, 0, 149}, &nearCar);
    Car({0, 0, 151}, &farCar);
    Frames(1);
    EXPECT_TRUE(nearCar->activeSelf());
    EXPECT_FALSE(farCar->activeSelf());
    EXPECT_EQ(traffic->currentVehicles, 1);
    // The player drives away: the other car goes too.
    player->transform().SetPosition({0, 0, -10});
    // With the player at z = -10, the car at 149 is now 159 away and crosses the limit without
    // having moved.
    Frames(1);
    EXPECT_FALSE(nearCar->activeSelf());
    EXPECT_EQ(traffic->currentVehicles, 0);
}

TEST_F(DestroyFarObjectTest, CountNeverGoesBelowZeroAndAutoCarsStay) {
    engine::GameObject *a, *b;
    Car({0, 0, 500}, &a)->isAuto = true;
    Car({0, 0, 10}, &b);
    Frames(2);
    EXPECT_TRUE(a->activeSelf());
    // Car b is near and still on. Switching it off with the count already at 0 would give -1 if
    // there were no lower bound.
    traffic->currentVehicles = 0;
    b->SetActive(false);  // taken off by the stop clearing the road
    EXPECT_EQ(traffic->currentVehicles, 0);
}

TEST_F(DestroyFarObjectTest, NothingHappensWithoutAPlayer) {
    // The car below is 1000 away, far enough to go if a player were set.
    traffic->player = {};
    engine::GameObject* car;
    Car({0, 0, 1000}, &car);
    Frames(2);
    EXPECT_TRUE(car->activeSelf());
}

}  // namespace
