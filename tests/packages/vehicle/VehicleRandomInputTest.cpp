/*
 * Lets VehicleRandomInput drive a bus and records the steering and throttle it feeds the
 * controller. Draws come from the engine's random generator, are held for changeInterval, and
 * start anew when the component is enabled. A repeatable run therefore needs Seed() first and the
 * component switched off and on after it.
 */
#include "packages/vehicle/VehicleRandomInput.h"

#include <gtest/gtest.h>

#include <set>

#include "packages/vehicle/VehicleTestSupport.h"

namespace {

class VehicleRandomInputTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        Ground(3000);
        bus_ = Spawn("CityBus");
        // Both components write the same controller inputs, so the bus's own one has to be off.
        InputOf(bus_).SetEnabled(false);
        random_ = bus_->AddComponent<packages::VehicleRandomInput>();
        random_->changeInterval = 1.0f;
    }
    // The controller's inputs once per physics step for `seconds`.
    std::vector<std::pair<float, float>> Record(float seconds) {
        std::vector<std::pair<float, float>> out;
        for (int k = 0; k < static_cast<int>(seconds * 50); ++k) {
            Steps(1);
            out.push_back({Controller(bus_).steerInput, Controller(bus_).throttleInput});
        }
        return out;
    }
    engine::GameObject* bus_ = nullptr;
    packages::VehicleRandomInput* random_ = nullptr;
};

TEST_F(VehicleRandomInputTest, DrivesWithFreshDrawsWithinItsRangesEveryInterval) {
    auto seen = Record(5);
    // The set folds the 50 or so steps of each held draw into one entry.
    std::set<std::pair<float, float>> distinct(seen.begin(), seen.end());
    EXPECT_GE(distinct.size(), 5u);  // one draw per second, and the first
    EXPECT_LE(distinct.size(), 6u);
    for (auto [steer, throttle] : seen) {
        EXPECT_GE(steer, -random_->maxSteer);
        EXPECT_LE(steer, random_->maxSteer);
        EXPECT_GE(throttle, random_->minThrottle);
        EXPECT_LE(throttle, random_->maxThrottle);
    }
    EXPECT_EQ(Controller(bus_).brakeInput, 0.0f);
    EXPECT_GT(std::abs(Controller(bus_).speed()), 3.0f);  // it went somewhere
}

TEST_F(VehicleRandomInputTest, TheSameSeedGivesTheSameDrive) {
    eng().random().Seed(77);
    random_->SetEnabled(false);
    random_->SetEnabled(true);
    auto first = Record(3);
    eng().random().Seed(77);
    random_->SetEnabled(false);
    random_->SetEnabled(true);
    auto second = Record(3);
    // The bus starts the second run elsewhere and already moving, but the draws do not depend on
    // that.
    EXPECT_EQ(first, second);
}

TEST_F(VehicleRandomInputTest, WhileDisabledItFeedsNothing) {
    Steps(5);
    random_->SetEnabled(false);
    Controller(bus_).ClearInputs();
    // Two seconds, long enough for two changes if it were still running.
    Steps(100);
    EXPECT_EQ(Controller(bus_).throttleInput, 0.0f);
    EXPECT_EQ(Controller(bus_).steerInput, 0.0f);
}

}  // namespace
