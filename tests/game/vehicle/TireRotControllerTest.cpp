/*
 * Checks that one controller switches RotActive on a whole list of wheel spinners, both on direct
 * calls and when the controller itself becomes enabled. Make builds a switched-off car, so a test
 * decides when enabling happens, and All reads the result back from the same spinners.
 */
#include "game/vehicle/TireRotController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "game/vehicle/WheelsRotation.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class TireRotControllerTest : public testing_support::GameFixture {
protected:
    // A controller (switched off) over three spinners, all stopped.
    game::TireRotController* Make(bool startOnEnable) {
        GameObject* car = GameObject::Create("Car");
        // Switched off before the component is added, so that startOnEnable and AllWheels are
        // filled in before the first enable can act on them.
        car->SetActive(false);
        auto* c = car->AddComponent<game::TireRotController>();
        c->startOnEnable = startOnEnable;
        for (int i = 0; i < 3; ++i) {
            auto* w = GameObject::Create("Wheel" + std::to_string(i))
                          ->AddComponent<game::WheelsRotation>();
            w->RotActive = false;
            wheels_.push_back(w);
            c->AllWheels.push_back(w);
        }
        c->AllWheels.push_back(nullptr);  // a wheel the model lacks
        return c;
    }
    bool All(bool on) const {
        for (auto* w : wheels_)
            if (w->RotActive != on) return false;
        return true;
    }
    std::vector<game::WheelsRotation*> wheels_;
};

TEST_F(TireRotControllerTest, StartsAndStopsEveryWheel) {
    auto* c = Make(false);
    c->gameObject()->SetActive(true);
    EXPECT_TRUE(All(false)) << "without startOnEnable nothing starts by itself";
    c->StartTireRot();
    EXPECT_TRUE(All(true));
    c->StopTireRot();
    EXPECT_TRUE(All(false));
}

TEST_F(TireRotControllerTest, StartsThemWheneverItIsSwitchedOnWhenAskedTo) {
    auto* c = Make(true);
    c->gameObject()->SetActive(true);
    EXPECT_TRUE(All(true));
    // Stopping first matters: the flags would otherwise still be true from the first enable, and
    // the last check would prove nothing.
    c->StopTireRot();
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_TRUE(All(true));
}

}  // namespace
