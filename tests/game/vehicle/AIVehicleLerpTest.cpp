/*
 * Drives a model towards a target bay and checks its position, heading and wheel calls along the
 * way. The fixture joins a mover, a fake record that logs the spin calls, and a bay 12 m ahead
 * turned by 90 degrees, with a travel time of 2 seconds. TriggerLerpTo starts the move and the
 * wheels, its second argument choosing the forward or the reverse speed, and arrival or StopLerp
 * ends both.
 */
#include "game/vehicle/AIVehicleLerp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "packages/roads/Polyline.h"
#include "support/GameFixture.h"

namespace lerp_test {

// A garage record as the mover knows it: wheel speeds and the two spin calls.
class FakeRecord : public engine::Component {
public:
    float forward_WheelRotSpeed = 120;
    // Differs from the forward speed in size as well as sign, so a log entry shows which field was
    // read.
    float reverse_WheelRotSpeed = -80;
    std::vector<std::string> calls;
    void Wheels_Rot(float speed) {
        // The cast drops the decimals, so 120 is logged as Wheels_Rot(120) and can be compared as
        // plain text.
        calls.push_back("Wheels_Rot(" + std::to_string(static_cast<int>(speed)) + ")");
    }
    void Stop_Wheels_Rot() { calls.push_back("Stop"); }
};

}  // namespace lerp_test

// The fake derives from nothing but Component, so its speeds and spin calls are made reachable by
// name here.
KERBSIDE_COMPONENT(lerp_test::FakeRecord, "LerpTestFakeRecord") {
    type.Field("forward_WheelRotSpeed", &lerp_test::FakeRecord::forward_WheelRotSpeed)
        .Field("reverse_WheelRotSpeed", &lerp_test::FakeRecord::reverse_WheelRotSpeed)
        .Op("Wheels_Rot", &lerp_test::FakeRecord::Wheels_Rot)
        .Op("Stop_Wheels_Rot", &lerp_test::FakeRecord::Stop_Wheels_Rot);
}

namespace {

using engine::GameObject;
using engine::Vector3;
using packages::Polyline;

class AIVehicleLerpTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        model_ = GameObject::Create("Model");
        record_ = model_->AddComponent<lerp_test::FakeRecord>();
        lerp_ = model_->AddComponent<game::AIVehicleLerp>();
        lerp_->VehicleAttributes = record_;
        lerp_->timeToLerp = 2;
        target_ = GameObject::Create("Bay");
        target_->transform().SetPositionAndRotation({0, 0, 12},
                                                    engine::Quaternion::Euler(0, 90, 0));
        Frames(1);
    }
    GameObject* model_ = nullptr;
    GameObject* target_ = nullptr;
    lerp_test::FakeRecord* record_ = nullptr;
    game::AIVehicleLerp* lerp_ = nullptr;
};

TEST_F(AIVehicleLerpTest, DrivesToItsTargetInItsTimeWithTheWheelsTurningThenStops) {
    lerp_->TriggerLerpTo(target_, true);
    ASSERT_EQ(record_->calls, std::vector<std::string>{"Wheels_Rot(120)"});
    // Half of the 2 seconds should cover half of the 12 m, hence 6; the 0.3 m allowance is 0.05 s
    // of travel at that pace.
    Seconds(1.0f);
    EXPECT_NEAR(model_->transform().position().z, 6, 0.3f);
    EXPECT_TRUE(lerp_->AllowLerp);
    // Without AdoptRotation it keeps its heading.
    EXPECT_NEAR(model_->transform().eulerAngles().y, 0, 0.01f);
    Seconds(1.1f);
    EXPECT_NEAR(Polyline::FlatDistance(model_->transform().position(), {0, 0, 12}), 0, 1e-3f);
    EXPECT_FALSE(lerp_->AllowLerp);
    EXPECT_EQ(lerp_->t, 0);
    EXPECT_EQ(record_->calls.back(), "Stop");
}

TEST_F(AIVehicleLerpTest, BacksOutWithTheReverseSpinAndTurnsWhenAdoptingTheRotation) {
    lerp_->AdoptRotation = true;
    lerp_->TriggerLerpTo(target_, false);
    EXPECT_EQ(record_->calls.front(), "Wheels_Rot(-80)");
    // Half way through the turn to 90 degrees the yaw is about 45, and the bounds leave 15 degrees
    // either side.
    Seconds(1.0f);
    float yaw = model_->transform().eulerAngles().y;
    EXPECT_GT(yaw, 30);
    EXPECT_LT(yaw, 60);
    Seconds(1.2f);
    EXPECT_NEAR(model_->transform().eulerAngles().y, 90, 0.1f);
}

TEST_F(AIVehicleLerpTest, StopLerpStopsItAndItsWheelsWhereItIs) {
    lerp_->TriggerLerpTo(target_, true);
    Seconds(0.5f);
    lerp_->StopLerp();
    Vector3 at = model_->transform().position();
    EXPECT_EQ(record_->calls.back(), "Stop");
    Seconds(1.0f);
    // Exact equality is meant: a further step of the move, however small, would change z.
    EXPECT_EQ(model_->transform().position().z, at.z);
    EXPECT_FALSE(lerp_->AllowLerp);
}

TEST_F(AIVehicleLerpTest, WithoutARecordItStillDrives) {
    lerp_->VehicleAttributes = nullptr;
    lerp_->TriggerLerpTo(target_, true);
    Seconds(2.1f);
    EXPECT_NEAR(model_->transform().position().z, 12, 1e-3f);
}

}  // namespace
