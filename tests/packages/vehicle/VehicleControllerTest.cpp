/*
 * Drives whole vehicles over flat ground and checks speed, stopping, steering and balance against
 * limits. The preset tests run for each row of kPresets; the others use the CityBus, apart from
 * one with a bare object. Pedals() or the input component sets what the driver holds, Steps()
 * advances physics at 50 steps per second, and the controller is then read back. Speeds are in
 * km/h, negative in reverse. DriveUpTo() leaves the throttle down, so a test that brakes
 * afterwards sets the pedals anew. The last part repeats a scripted run in two engines and
 * compares the poses bit by bit.
 */
#include "packages/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleTestSupport.h"
#include "support/TempDir.h"

namespace {

using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;

// One row of the preset tests. name picks the vehicle to spawn and also ends the test's name, so
// it may hold only letters, digits and underscores.
struct Preset {
    const char* name;
    float topSpeed;       // km/h, as the preset sets it
    float secondsTo40;    // "a few seconds" to a cruising speed: at most this
    float maxStopMetres;  // full brake from 40 km/h stops within this
};

const Preset kPresets[] = {
    {"CityBus", 80, 6.0f, 14.0f},
    {"Coach", 95, 6.0f, 14.0f},
    {"TukTuk", 55, 6.0f, 14.0f},
};

class VehicleControllerPresets : public vehicle_test::VehicleFixture,
                                 public ::testing::WithParamInterface<Preset> {
protected:
    void SetUp() override {
        // Room for the longest run: at 95 km/h, 60 s covers about 1,580 m.
        Ground(6000);
        vehicle_ = Spawn(GetParam().name);
    }
    float Speed() { return Controller(vehicle_).speed(); }
    // Steps until the speed reaches `kmh`; returns the seconds it took.
    float DriveUpTo(float kmh, float maxSeconds = 30) {
        // The throttle stays fully down after the return. Running out of time is not reported as a
        // failure: the caller just gets about maxSeconds back.
        Pedals(vehicle_, 1);
        int steps = 0;
        // 30 s at 50 steps per second allows 1,500 steps.
        while (Speed() < kmh && steps < maxSeconds * 50) {
            Steps(1);
            ++steps;
        }
        return steps * 0.02f;
    }
    engine::GameObject* vehicle_ = nullptr;
};

TEST_P(VehicleControllerPresets, StandsOnAllItsWheels) {
    auto& c = Controller(vehicle_);
    // No steps are run here: the vehicle must already stand when SetUp returns.
    EXPECT_EQ(c.wheelsOnGround(), static_cast<int>(c.wheels.size()));
    EXPECT_GT(Uprightness(vehicle_), 0.999f);
    EXPECT_NEAR(Speed(), 0.0f, 0.1f);
    // Resting on its springs, the body sits just below where it was put.
    EXPECT_NEAR(vehicle_->transform().position().y, -0.08f, 0.06f);
}

TEST_P(VehicleControllerPresets, FullThrottleReachesTheTopSpeedSoonAndNeverPassesIt) {
    float to40 = DriveUpTo(40);
    EXPECT_LE(to40, GetParam().secondsTo40);
    float fastest = 0;
    // A full minute at full throttle; taking the peak at every step catches an overshoot that has
    // died away by the end.
    for (int k = 0; k < 60 * 50; ++k) {
        Steps(1);
        fastest = std::max(fastest, Speed());
    }
    EXPECT_EQ(Controller(vehicle_).maxSpeed, GetParam().topSpeed);
    EXPECT_LE(fastest, GetParam().topSpeed + 0.2f);
    EXPECT_GE(Speed(), GetParam().topSpeed - 2.0f);
    EXPECT_GT(Uprightness(vehicle_), 0.99f);
}

TEST_P(VehicleControllerPresets, BrakingStopsItFirmly) {
    DriveUpTo(40);
    Vector3 from = vehicle_->transform().position();
    Pedals(vehicle_, 0, 1);
    int steps = 0;
    // The 500 steps, 10 s, only keep a vehicle that never stops from hanging the test; the real
    // limit is the 3 s below.
    while (Speed() > 0.05f && steps < 500) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(steps * 0.02f, 3.0f);
    EXPECT_LT(Vector3::Distance(from, vehicle_->transform().position()), GetParam().maxStopMetres);
    Steps(100);  // and it stays stopped
    EXPECT_NEAR(Speed(), 0.0f, 0.05f);
    EXPECT_GT(Uprightness(vehicle_), 0.99f);
}

TEST_P(VehicleControllerPresets, NegativeThrottleReversesWithANegativeSpeed) {
    float z0 = vehicle_->transform().position().z;
    Pedals(vehicle_, -1);
    float slowest = 0;
    for (int k = 0; k < 15 * 50; ++k) {
        Steps(1);
        slowest = std::min(slowest, Speed());
    }
    float limit = Controller(vehicle_).maxReverseSpeed;
    EXPECT_LT(Speed(), -0.8f * limit);
    EXPECT_GE(slowest, -limit - 0.2f);
    EXPECT_LT(vehicle_->transform().position().z, z0 - 10.0f);
}

TEST_P(VehicleControllerPresets, SteeringTurnsItEitherWay) {
    for (float side : {1.0f, -1.0f}) {
        DriveUpTo(25);
        float yaw0 = vehicle_->transform().eulerAngles().y;
        Pedals(vehicle_, 0.4f, 0, side);
        Steps(150);
        // Signed change of heading, wrapped to -180..180. From 350 to 20 degrees: 20 - 350 + 540 =
        // 210, fmod leaves 210, and minus 180 gives 30. Adding 540 keeps the dividend positive, as
        // fmod takes its sign from it. A turn of more than half a circle would come out with the
        // wrong sign, which matters if the 150 steps are raised.
        float turned =
            std::fmod(vehicle_->transform().eulerAngles().y - yaw0 + 540.0f, 360.0f) - 180.0f;
        EXPECT_GT(turned * side, 30.0f) << "steer " << side;
        EXPECT_GT(Uprightness(vehicle_), 0.97f);
        // Slows it before the other side; DriveUpTo(25) returns at once if the vehicle is still
        // faster than that.
        Pedals(vehicle_, 0, 1);
        Steps(200);
    }
}

TEST_P(VehicleControllerPresets, AFullLockTurnAtTopSpeedDoesNotTipItOver) {
    DriveUpTo(GetParam().topSpeed - 3);
    float least = 1;
    Pedals(vehicle_, 1, 0, 1);
    for (int k = 0; k < 6 * 50; ++k) {
        Steps(1);
        // The lowest value counts, so a vehicle that tips and rights itself still fails.
        least = std::min(least, Uprightness(vehicle_));
    }
    EXPECT_GT(least, 0.9f);
    EXPECT_GE(Controller(vehicle_).wheelsOnGround(), 3);
}

TEST_P(VehicleControllerPresets, PutUprightFromItsSideItLandsOnItsWheelsAndDrivesOn) {
    engine::Transform& t = vehicle_->transform();
    t.SetPositionAndRotation({0, 1.5f, 0}, Quaternion::Euler(0, 90, 80));
    Steps(150);
    EXPECT_LT(Uprightness(vehicle_), 0.8f);  // it lies on its side
    // What the game's reset does: 1.5 up and 4 back along itself, upright, heading kept.
    Vector3 to = t.TransformPoint({0, 1.5f, -4});
    // The point was worked out while the vehicle still lay on its side, since TransformPoint uses
    // the current rotation. Only the yaw is kept; roll and pitch become zero.
    t.SetPositionAndRotation(to, Quaternion::Euler(0, t.eulerAngles().y, 0));
    Steps(150);
    EXPECT_GT(Uprightness(vehicle_), 0.99f);
    EXPECT_EQ(Controller(vehicle_).wheelsOnGround(),
              static_cast<int>(Controller(vehicle_).wheels.size()));
    EXPECT_LE(DriveUpTo(30), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleControllerPresets, ::testing::ValuesIn(kPresets),
                         [](const auto& p) { return std::string(p.param.name); });

class VehicleControllerTest : public vehicle_test::VehicleFixture {};

TEST_F(VehicleControllerTest, StoppingFreezesItInXAndZAndResumingFreesIt) {
    Ground(2000);
    engine::GameObject* bus = Spawn("CityBus");
    auto* rb = bus->GetComponent<engine::Rigidbody>();
    auto& input = InputOf(bus);
    input.throttle = 1;
    Steps(100);
    ASSERT_GT(Controller(bus).speed(), 10.0f);

    // What the game's stop does.
    rb->SetIsKinematic(true);
    input.SetEnabled(false);
    input.ResetAllVehicleInputs();
    rb->SetConstraints(static_cast<RigidbodyConstraints>(122));
    input.throttle = 1;  // a button held through the stop feeds nothing
    Vector3 held = bus->transform().position();
    Quaternion turn = bus->transform().rotation();
    for (int k = 0; k < 100; ++k) {
        Steps(1);
        // Compared exactly, since a frozen body must not creep at all.
        ASSERT_EQ(bus->transform().position().x, held.x);
        ASSERT_EQ(bus->transform().position().z, held.z);
    }
    EXPECT_EQ(bus->transform().rotation(), turn);
    EXPECT_EQ(Controller(bus).speed(), 0.0f);
    EXPECT_FALSE(Controller(bus).wheelPhysics()->IsActive());

    // Dynamic again with the constraints kept (parked at a stop): it settles
    // on its springs but stays put.
    rb->SetIsKinematic(false);
    Steps(100);
    EXPECT_EQ(bus->transform().position().x, held.x);
    EXPECT_EQ(bus->transform().position().z, held.z);

    // And what resuming does.
    rb->SetConstraints(RigidbodyConstraints::None);
    // The throttle set during the stop is still 1, so enabling the input is enough to drive off.
    input.SetEnabled(true);
    Steps(150);
    EXPECT_GT(Controller(bus).speed(), 10.0f);
    EXPECT_GT(Vector3::Distance(bus->transform().position(), held), 5.0f);
}

TEST_F(VehicleControllerTest, ForcesAndTopSpeedChangedWhileDrivingTakeEffectAtOnce) {
    Ground(2000);
    engine::GameObject* bus = Spawn("CityBus");
    auto& c = Controller(bus);
    Pedals(bus, 1);
    Steps(400);
    ASSERT_GT(c.speed(), 50.0f);
    c.maxSpeed = 30;  // a faulty engine: the vehicle is held back to it
    // The throttle is still fully down, so the controller itself has to slow the bus from over 50
    // to 30.
    Steps(400);
    EXPECT_NEAR(c.speed(), 30.0f, 1.0f);

    // Brake failure: both forces cut to a small value, the brake then barely bites.
    c.maxDriveForce = c.maxBrakeForce = 3000;
    Pedals(bus, 0, 1);
    Steps(100);
    EXPECT_GT(c.speed(), 20.0f);
}

// A top speed capped after the start (a faulty engine, a tow) must not take
// the lock away at low speed: a capped bus still turns a corner as tightly.
TEST_F(VehicleControllerTest, CappingTheTopSpeedLaterLeavesTheSteeringLock) {
    Ground(2000);
    engine::GameObject* bus = Spawn("CityBus");
    auto& c = Controller(bus);
    Steps(1);
    const float own = c.maxSpeed;
    ASSERT_GT(own, 40.0f);
    EXPECT_FLOAT_EQ(c.steerTopSpeed, own);
    // The lock narrows with speed, from maxSteerAngle at rest to highSpeedSteerAngle at
    // steerTopSpeed. That range is kept apart from maxSpeed, so lowering maxSpeed to 30 leaves the
    // value at 20 as it was.
    const float at20 = c.SteerLock(20), atTop = c.SteerLock(own);
    EXPECT_FLOAT_EQ(c.SteerLock(0), c.maxSteerAngle);
    EXPECT_FLOAT_EQ(atTop, c.highSpeedSteerAngle);
    EXPECT_GT(at20, c.SteerLock(40));
    c.maxSpeed = 30;
    EXPECT_FLOAT_EQ(c.SteerLock(20), at20);
    EXPECT_FLOAT_EQ(c.SteerLock(-20), at20);
    // Switched off and on (the tow hides the vehicle): still its own range.
    bus->SetActive(false);
    // Activation must not take the capped 30 as the new steering range.
    bus->SetActive(true);
    EXPECT_FLOAT_EQ(c.steerTopSpeed, own);
    EXPECT_FLOAT_EQ(c.SteerLock(20), at20);
}

TEST_F(VehicleControllerTest, TheHandbrakeLocksTheRearAndStopsTheVehicle) {
    Ground(2000);
    engine::GameObject* bus = Spawn("CityBus");
    auto& c = Controller(bus);
    Pedals(bus, 1);
    Steps(200);
    Pedals(bus, 0);
    c.handbrakeInput = 1;
    Steps(300);
    EXPECT_NEAR(c.speed(), 0.0f, 0.1f);
}

TEST_F(VehicleControllerTest, WheelModelsFollowTheirWheels) {
    Ground(2000);
    engine::GameObject* bus = Spawn("CityBus", {}, false);
    auto& c = Controller(bus);
    engine::GameObject* model = Make("WheelModel", {}, bus);
    c.wheels[0].model = model;
    Steps(50);
    Vector3 expected = bus->transform().TransformPoint(c.wheels[0].position);
    // The spring travel moves the wheel off its configured point, hence the 15 cm of slack.
    EXPECT_LT(Vector3::Distance(model->transform().position(), expected), 0.15f);
    float spin0 = c.wheelPhysics()->wheelState(0).rotation;
    Pedals(bus, 1);
    Steps(50);
    EXPECT_GT(c.wheelPhysics()->wheelState(0).rotation, spin0 + 1.0f);  // rolled forwards
}

TEST_F(VehicleControllerTest, WithoutARigidbodyItSaysSoAndDrivesNothing) {
    engine::LogCapture log;
    engine::GameObject* cart = Make("Cart", {});
    auto* c = cart->AddComponent<packages::VehicleController>();
    c->throttleInput = 1;
    Steps(5);
    EXPECT_TRUE(log.Contains("VehicleController on 'Cart' needs a Rigidbody on the same object"));
    EXPECT_EQ(c->speed(), 0.0f);
    EXPECT_EQ(c->wheelPhysics(), nullptr);
}

// ---- the same inputs give the same drive ------------------------------------

struct Pose {
    // Position x, y, z, then rotation x, y, z, w. Plain floats leave no padding, so memcmp sees
    // values only.
    float v[7];
};

// Builds the engine and the world anew on each call and records the bus's pose after each frame.
// The inputs depend on the frame number alone.
std::vector<Pose> ScriptedDrive(const std::filesystem::path& dataDir) {
    engine::EngineConfig config;
    config.assetRoot = KERBSIDE_ASSET_DIR;
    config.dataDir = dataDir;
    engine::Engine eng(config);
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({2000, 1, 2000});
    // Crates stand 2 m apart from x = -5 to 5, across the bus's path at z = 40.
    for (int k = 0; k < 6; ++k) {  // things to hit on the way
        engine::GameObject* crate = engine::GameObject::Create("Crate");
        crate->transform().SetPosition({2.0f * static_cast<float>(k) - 5, 0.5f, 40});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<engine::Rigidbody>()->mass = 40;
    }
    engine::GameObject* bus = engine::Instantiate(eng.templates().Get("vehicles/tuning/CityBus"));
    auto* input = bus->GetComponent<packages::VehicleInput>();
    std::vector<Pose> out;
    // 900 frames at 60 per second are 15 s: throttle for frames 0 to 499, coasting to 649, then
    // the brake, with a right and then a left turn while the throttle is down.
    for (int step = 0; step < 900; ++step) {
        input->throttle = step < 500 ? 1.0f : 0.0f;
        input->brake = step >= 650 ? 1.0f : 0.0f;
        input->steerRight = step > 200 && step < 320 ? 0.7f : 0.0f;
        input->steerLeft = step > 380 && step < 450 ? 1.0f : 0.0f;
        eng.Frame(1.0f / 60.0f);  // frames at 60 per second, steps at 50
        const engine::Transform& t = bus->transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        out.push_back({{p.x, p.y, p.z, q.x, q.y, q.z, q.w}});
    }
    return out;
}

TEST(VehicleDeterminismTest, TheSameInputsGiveBitIdenticalPosesInTwoFreshEngines) {
    testing_support::TempDir a, b;
    std::vector<Pose> first = ScriptedDrive(a.path());
    std::vector<Pose> second = ScriptedDrive(b.path());
    ASSERT_EQ(first.size(), second.size());
    // Bits are compared rather than values, so even 0 against -0 counts as a difference.
    for (size_t k = 0; k < first.size(); ++k)
        ASSERT_EQ(std::memcmp(first[k].v, second[k].v, sizeof(Pose::v)), 0) << "frame " << k;
    // And the run went somewhere: it drove, turned and hit the crates.
    EXPECT_GT(std::fabs(first.back().v[2]), 40.0f);
}

}  // namespace
