/*
 * Takes a bus whose brakes have failed from full throttle through coasting and a brake ramp to
 * rest, and checks how hits on the way change the outcome. SetUp prepares the settings and Fail
 * enables the input, which is when they are picked up. Setting throttleForwardRandom to 0 then
 * ends the throttle phase; the bus coasts for intialWait, brakes along a ramp of timeToLerp, and
 * completes the level at rest if no hit was counted.
 */
#include "game/vehicle/VehicleBrakeFailInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/BrakeFailLevel.h"
#include "game/vehicle/VehicleComponents.h"
#include "game/vehicle/VehicleTrigger.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// The brake-failure level as the input sees it.
class TestBrakeFailLevel : public engine::Component, public game::BrakeFailLevel {
public:
    float maxSpeed = 30, finalForce = 20000;
    // A count instead of a flag, so that a test can tell one completion from a repeated one.
    int completions = 0;
    float BrakeFailMaxSpeed() const override { return maxSpeed; }
    float BrakeFailFinalForce() const override { return finalForce; }
    void OnLevelComplete() override { ++completions; }
};

// A Career level driven by the city bus, its level carrying brake-failure
// settings, and the brakes failed as the brake-failure level leaves them.
class VehicleBrakeFailInputTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        bus = Gm()->CurrentVehicle.Get();
        vc = bus->GetComponent<packages::VehicleController>();
        input = bus->GetComponent<packages::VehicleInput>();
        brakes = bus->GetComponent<game::VehicleBrakeFailInput>();
        ASSERT_NE(brakes, nullptr);
        bus->GetComponent<game::VehicleTrigger>()->SetEnabled(false);  // as the level does
        // Has to be on the level before Fail runs, because enabling the input is what looks the
        // settings up.
        level = Level()->AddComponent<TestBrakeFailLevel>();
        SV::BrakesFailed = true;
        SV::TotalHitsAllowed = 2;
        // Short fixed values make the phases predictable: 1 s of coasting, then 2 s in which the
        // brake goes from 1 down to 0.5.
        brakes->intialWait = 1;
        brakes->timeToLerp = 2;
        brakes->initialValue = 1;
        brakes->finalValue = 0.5f;
    }
    void Fail() { brakes->SetEnabled(true); }
    // Runs until the bus stands still (or `seconds` pass); true when it did.
    bool UntilAtRest(float seconds) {
        return RunUntil([&] { return std::fabs(vc->speed()) < 0.05f; }, seconds);
    }
    // A loose crate put inside the front of the bus: they touch in the next step.
    GameObject* Crate(const std::string& tag = "Untagged") {
        GameObject* c = GameObject::Create("Crate");
        c->tag = tag;
        c->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        c->AddComponent<engine::Rigidbody>()->mass = 20;
        PutInBus(c);
        return c;
    }
    // Starts a fresh contact. The crate is off for one step so that an earlier contact ends, and
    // comes back on only once it is in place.
    void PutInBus(GameObject* c) {
        c->SetActive(false);
        Steps(1);
        // The point is given in the bus's own space, so it stays inside the front wherever the bus
        // has driven to and whichever way it faces.
        c->transform().SetPosition(bus->transform().TransformPoint({0, 1.9f, 4.5f}));
        // Sharing the bus's velocity keeps the crate from being left behind by a moving bus before
        // the contact is seen.
        c->GetComponent<engine::Rigidbody>()->SetVelocity(
            bus->GetComponent<engine::Rigidbody>()->velocity());
        c->SetActive(true);
        Steps(2);
    }

    GameObject* bus = nullptr;
    packages::VehicleController* vc = nullptr;
    packages::VehicleInput* input = nullptr;
    game::VehicleBrakeFailInput* brakes = nullptr;
    TestBrakeFailLevel* level = nullptr;
};

TEST_F(VehicleBrakeFailInputTest, TheBusDrivesItselfToTheLevelsTopSpeedAndThePedalsDoNothing) {
    Fail();
    EXPECT_EQ(brakes->LevelCareer19.Get(), level);
    EXPECT_FLOAT_EQ(vc->maxSpeed, 30);
    // Both pedals are pressed on purpose; the loop below expects the controller to see neither.
    input->SetBrake(1);
    input->SetHandbrake(1);
    float top = 0;
    // Checked after each step, because a pedal that got through for a single step would not show
    // in the final values.
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        EXPECT_FLOAT_EQ(vc->throttleInput, 1);
        EXPECT_FLOAT_EQ(vc->brakeInput, 0);
        EXPECT_FLOAT_EQ(vc->handbrakeInput, 0);
        top = std::max(top, vc->speed());
    }
    // The bus has to come close to the level's 30, yet may overshoot it by no more than 0.5.
    EXPECT_GT(top, 28);
    EXPECT_LE(top, 30.5f);
    EXPECT_EQ(level->completions, 0);
}

TEST_F(VehicleBrakeFailInputTest, AfterTheCutItCoastsThenBrakesAlongTheRampAndRestCompletes) {
    Fail();
    StepSeconds(3);
    const float before = vc->speed();
    brakes->throttleForwardRandom = 0;  // the level's fade has run out
    Steps(1);
    EXPECT_FALSE(brakes->throttleForward);
    EXPECT_FLOAT_EQ(vc->maxDriveForce, 20000);
    EXPECT_FLOAT_EQ(vc->maxBrakeForce, 20000);
    EXPECT_FLOAT_EQ(vc->throttleInput, 0);

    // Coasting for intialWait: no brake yet.
    StepSeconds(0.9f);
    // Still short of the 1 s wait, even with the one step taken above. The RunUntil below then
    // leaves 0.2 s for the ramp to begin.
    EXPECT_FALSE(brakes->AllowInputLerp);
    EXPECT_FLOAT_EQ(vc->brakeInput, 0);
    EXPECT_LT(vc->speed(), before);
    ASSERT_TRUE(RunUntil([&] { return brakes->AllowInputLerp; }, 0.2f));

    // Half-way along the ramp from 1 to 0.5.
    StepSeconds(1);
    // The ramp falls by 0.25 a second, so a tolerance of 0.02 allows for 0.08 s of doubt about
    // when it began.
    EXPECT_NEAR(vc->brakeInput, 0.75f, 0.02f);
    // 1 + 1.1 s is past the 2 s ramp, so the brake must hold at finalValue and not run on below
    // it.
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(vc->brakeInput, 0.5f);

    ASSERT_TRUE(RunUntil([&] { return level->completions > 0; }, 30));
    EXPECT_LT(std::fabs(vc->speed()), 0.05f);
    EXPECT_TRUE(brakes->once3);
    // The bus remains at rest during these 2 s, so a completion tied to low speed alone would be
    // repeated.
    StepSeconds(2);
    EXPECT_EQ(level->completions, 1);  // once
}

TEST_F(VehicleBrakeFailInputTest, AFirstHitIsForgivenTheSecondFailsAndRestNoLongerCompletes) {
    Fail();
    StepSeconds(1);
    GameObject* crate = Crate();
    EXPECT_EQ(SV::CurrentHits, 1);
    // The crate had this tag before the hit too, so the tag cannot mark it as counted. What holds
    // off a repeat below is once, which clears after a second.
    EXPECT_EQ(crate->tag, "Untagged");
    EXPECT_EQ(Hud()->HitCounterTxt->text, "01 / 02");
    EXPECT_TRUE(Hud()->HitIndicatorPanel->activeSelf());
    EXPECT_TRUE(brakes->once);

    // The same crate within a second is not counted; after the second it is.
    PutInBus(crate);
    EXPECT_EQ(SV::CurrentHits, 1);
    StepSeconds(1);
    EXPECT_FALSE(brakes->once);
    EXPECT_FALSE(bus->GetComponent<engine::Rigidbody>()->isKinematic());

    // With a hit counted, coming to rest completes nothing.
    brakes->throttleForwardRandom = 0;
    ASSERT_TRUE(UntilAtRest(40));
    StepSeconds(1);
    EXPECT_EQ(level->completions, 0);

    PutInBus(crate);
    EXPECT_EQ(SV::CurrentHits, 2);
    EXPECT_TRUE(bus->GetComponent<engine::Rigidbody>()->isKinematic());  // stopped
    GameObject* failCam = Gm()->FailCam.Get();
    auto* follow = failCam->GetComponent<packages::SmoothFollow>();
    EXPECT_EQ(follow->target.Get(),
              bus->GetComponent<game::VehicleComponents>()->FailCamTarget.Get());
    EXPECT_FLOAT_EQ(follow->distance, 10);
    EXPECT_FLOAT_EQ(follow->height, 10);
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    // The stop comes at once but the fail scene about two seconds later: hidden just above, shown
    // after 2.05 s.
    StepSeconds(2.05f);
    EXPECT_TRUE(Gm()->LevelFailAnim->activeSelf());
    EXPECT_FLOAT_EQ(Gm()->LevelFailAnim->GetComponent<game::AnimCamContoller>()->AnimLifeTime, 5);
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    EXPECT_EQ(level->completions, 0);
}

TEST_F(VehicleBrakeFailInputTest, TheRoadAndWorkingBrakesNeverCount) {
    struct Case {
        const char* what;
        const char* tag;
        bool brakesFailed;
        int hits;
    } cases[] = {{"the road", "Road", true, 0},
                 {"brakes still working", "Untagged", false, 0},
                 {"anything else with the brakes gone", "Vehicle", true, 1}};
    // One Fail serves all three rows, and their order matters: the first two count nothing, so the
    // hit counter and once are still untouched when the third expects exactly 1.
    Fail();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SV::BrakesFailed = c.brakesFailed;
        GameObject* crate = Crate(c.tag);
        EXPECT_EQ(SV::CurrentHits, c.hits);
        // A counted object loses its tag, while an ignored one keeps the tag it came with.
        EXPECT_EQ(crate->tag, c.hits ? "Untagged" : c.tag);
        crate->SetActive(false);
    }
}

TEST_F(VehicleBrakeFailInputTest, ALevelWithoutSettingsKeepsTheVehiclesOwnValues) {
    engine::Destroy(level);
    // One step after Destroy, so that the component is gone before Fail looks for settings.
    Steps(1);
    engine::LogCapture log;
    // Read before Fail because the two limits change at different moments when settings exist: the
    // top speed on enabling, the brake force only when the throttle is cut.
    const float ownTop = vc->maxSpeed, ownBrake = vc->maxBrakeForce;
    Fail();
    EXPECT_TRUE(log.Contains("no brake-failure settings"));
    EXPECT_FLOAT_EQ(vc->maxSpeed, ownTop);
    brakes->throttleForwardRandom = 0;
    Steps(2);
    EXPECT_FLOAT_EQ(vc->maxBrakeForce, ownBrake);
}

}  // namespace

KERBSIDE_COMPONENT(TestBrakeFailLevel, "TestBrakeFailLevel") {}
