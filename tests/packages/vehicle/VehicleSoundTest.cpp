/*
 * Drives a bus with fixed pedals and compares the pitch and volume of its sound with the
 * component's own limits. SetUp lays the ground before it spawns the bus, because Spawn steps the
 * world 50 times to let the vehicle settle. Each test therefore starts from a bus at rest.
 */
#include "packages/vehicle/VehicleSound.h"

#include <gtest/gtest.h>

#include "packages/vehicle/VehicleTestSupport.h"

namespace {

class VehicleSoundTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        Ground(3000);
        bus_ = Spawn("CityBus");
        sound_ = bus_->GetComponent<packages::VehicleSound>();
    }
    engine::GameObject* bus_ = nullptr;
    packages::VehicleSound* sound_ = nullptr;
};

TEST_F(VehicleSoundTest, IdlesAtTheLowestPitch) {
    EXPECT_NEAR(sound_->pitch(), sound_->minPitch, 1e-3f);
    EXPECT_NEAR(sound_->volume(), sound_->idleVolume, 1e-3f);
}

TEST_F(VehicleSoundTest, PitchFollowsTheRevsThroughTheGears) {
    auto& c = Controller(bus_);
    Pedals(bus_, 1);
    Steps(25);
    EXPECT_GT(sound_->pitch(), sound_->minPitch + 0.05f);  // revving away
    EXPECT_GT(sound_->volume(), sound_->idleVolume + 0.3f);
    // At a steady speed the pitch settles on what the revs say.
    float highest = 0;
    // The peak is kept because the settled pitch need not be the highest one reached on the way.
    for (int k = 0; k < 1500; ++k) {
        Steps(1);
        highest = std::max(highest, sound_->pitch());
        EXPECT_LE(sound_->pitch(), sound_->maxPitch + 1e-4f);
    }
    // Linear in the revs: 0 gives minPitch, 1 gives maxPitch, 0.5 the middle.
    float want = sound_->minPitch + (sound_->maxPitch - sound_->minPitch) * c.revs();
    EXPECT_NEAR(sound_->pitch(), want, 0.02f);
    EXPECT_GT(highest, sound_->minPitch + 0.5f * (sound_->maxPitch - sound_->minPitch));
}

TEST_F(VehicleSoundTest, ADisabledSoundHoldsItsValues) {
    Pedals(bus_, 1);
    Steps(50);
    sound_->SetEnabled(false);
    // Exact equality holds although the throttle stays pressed for 200 more steps.
    float held = sound_->pitch();
    Steps(200);
    EXPECT_EQ(sound_->pitch(), held);
}

}  // namespace
