/*
 * Tests a sensor that halts a walking figure when a solid hurdle stands within its range ahead.
 * SetUp puts the sensor on a figure together with an animator playing Walk and a listener that
 * counts Stop messages, and Crate places boxes in front of it. After some frames the tests read
 * three results together: the sensor's flag, the count and the playing animation.
 */
#include "game/vehicle/HurdleDetection.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeBuilder.h"
#include "support/GameFixture.h"

namespace hurdle_test {

// Counts the "Stop" messages a figure's component hears.
class StopListener : public engine::Component {
public:
    int stops = 0;
    void Stop() { ++stops; }
};

}  // namespace hurdle_test

// Registers the method under the name "Stop", so a message of that name can find it.
KERBSIDE_COMPONENT(hurdle_test::StopListener, "HurdleTestStopListener") {
    type.Op("Stop", &hurdle_test::StopListener::Stop);
}

namespace {

using engine::GameObject;
using engine::Vector3;

class HurdleDetectionTest : public testing_support::GameFixture {
protected:
    // A walking figure at the origin facing +z, with its own collider.
    void SetUp() override {
        GameFixture::SetUp();
        figure_ = GameObject::Create("Walker");
        figure_->AddComponent<engine::CharacterController>();
        listener_ = figure_->AddComponent<hurdle_test::StopListener>();
        animator_ = figure_->AddComponent<engine::Animator>();
        ASSERT_TRUE(animator_->SetControllerByName("Pedestrian"));
        animator_->Play("Walk");
        sensor_ = figure_->AddComponent<game::HurdleDetection>();
        // Crates at 1.5 are therefore within range, and one at 4 is not.
        sensor_->Range = 2;
    }
    GameObject* Crate(float ahead, bool trigger = false) {
        GameObject* c = GameObject::Create("Crate");
        c->transform().SetPosition({0, 0.5f, ahead});
        auto* box = c->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(trigger);
        return c;
    }
    GameObject* figure_ = nullptr;
    hurdle_test::StopListener* listener_ = nullptr;
    engine::Animator* animator_ = nullptr;
    game::HurdleDetection* sensor_ = nullptr;
};

TEST_F(HurdleDetectionTest, NothingWithinRangeLetsItWalkOn) {
    Crate(4);           // beyond its range
    Crate(1.5f, true);  // a trigger volume is no hurdle
    Frames(5);
    EXPECT_FALSE(sensor_->once);
    EXPECT_EQ(listener_->stops, 0);
    EXPECT_TRUE(animator_->IsPlaying("Walk"));
}

TEST_F(HurdleDetectionTest, TheFirstHurdleAheadStopsItOnceAndItIdles) {
    // Two frames with a clear path come first, so the stop can only be due to the crate.
    Frames(2);
    Crate(1.5f);
    Frames(1);
    EXPECT_TRUE(sensor_->once);
    EXPECT_EQ(listener_->stops, 1);
    EXPECT_TRUE(animator_->IsPlaying("Idle"));
    // Only the first time.
    animator_->Play("Walk");
    // The crate is still 1.5 ahead here. The count stays at 1 and Walk keeps playing because the
    // sensor has already reacted once.
    Frames(5);
    EXPECT_EQ(listener_->stops, 1);
    EXPECT_TRUE(animator_->IsPlaying("Walk"));
}

}  // namespace
