/*
 * Puts the bus into a camera post's gate and follows what the entry sets off. The bus gets heavy
 * drag, the checkpoint is counted, the driving controls give way to the snapshot panel, and the
 * game eases into slow motion. When the snapshot rig goes inactive, drag, controls and speed are
 * put back. ThroughTheGate causes the entry, and Real or RunUntil then lets time pass.
 */
#include "game/vehicle/CamPostTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// The camera post template beside a driven Career level; the bus is put
// into its gate.
class CamPostTriggerTest : public testing_support::VehicleSystemsFixture {
protected:
    void SetUp() override {
        VehicleSystemsFixture::SetUp();
        StartDriving();
        post = Place("furniture/CamPost", Yard(-60, -100));
        gate = post->transform().Find("Gate");
        trigger = gate->GetComponent<game::CamPostTrigger>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use
        // trigger unchecked.
        ASSERT_NE(trigger, nullptr);
        rig = post->transform().Find("CamSnapAnim");
        Steps(1);
    }
    void ThroughTheGate() {
        PlaceBus(gate->transform().TransformPoint({0, -1.5f, -4}));
        Steps(2);
    }
    // Frames of real time (the game may run slow meanwhile).
    void Real(float seconds) { StepSeconds(seconds); }

    GameObject *post = nullptr, *gate = nullptr, *rig = nullptr;
    game::CamPostTrigger* trigger = nullptr;
};

TEST_F(CamPostTriggerTest, ThePostSlowsTheGameCountsACheckPointAndPlaysTheSnapshot) {
    SV::totalCheckPoints = 3;
    GameObject* next = GameObject::Create("NextStopMarker");
    // Inactive beforehand, so finding it active later proves the trigger switched it on.
    next->SetActive(false);
    trigger->NextMapInd = {next};
    trigger->Activate_DropMapInd = true;
    auto* body = Gm()->CurrentVehicle_RB.Get();
    // Differs from the gate's drag of 1, so saving and restoring it can be told apart.
    body->drag = 0.02f;
    game::UIController* hud = Hud();

    ThroughTheGate();
    EXPECT_FLOAT_EQ(body->drag, 1);
    EXPECT_FLOAT_EQ(trigger->initDrag, 0.02f);
    EXPECT_FALSE(gate->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(SV::currentCheckPoints, 1);
    EXPECT_FALSE(post->transform().Find("Arch")->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(Stops()->DropTrigger->activeSelf());
    EXPECT_FALSE(hud->VehicleControls->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_TRUE(hud->CamSnapPanel->activeSelf());

    // The easing takes a second of real time down to a third.
    Real(0.5f);
    EXPECT_LT(engine::Time::timeScale(), 1);
    EXPECT_GT(engine::Time::timeScale(), 0.3f);
    Real(0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);

    // The snapshot lasts three seconds of game time: well over six of real time.
    StepSeconds(6);
    // Six seconds at 0.3 speed add 1.8 of game time; the 1.1 before add at most 1.1. That makes
    // about 2.9, still short of three.
    EXPECT_TRUE(rig->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !rig->activeSelf(); }, 3));
    EXPECT_FLOAT_EQ(body->drag, 0.02f);
    EXPECT_FALSE(hud->CamSnapPanel->activeSelf());
    EXPECT_TRUE(hud->VehicleControls->activeSelf());
    EXPECT_EQ(hud->CheckPointTxt->text, "01 / 03");
    EXPECT_TRUE(hud->CheckPointPickIndicatorPanel->activeSelf());
    Real(1.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(trigger->currentTimeScale, 1);

    // One visit: the gate is shut.
    PlaceBus(Yard(150, -150, 0.5f));
    Steps(2);
    ThroughTheGate();
    EXPECT_EQ(SV::currentCheckPoints, 1);
}

TEST_F(CamPostTriggerTest, ASnapshotShorterThanTheEasingStillEndsAtNormalSpeed) {
    // Far shorter than the one-second easing, so the snapshot ends while the game is still slowing
    // down.
    rig->GetComponent<game::AnimCamContoller>()->AnimLifeTime = 0.2f;
    ThroughTheGate();
    ASSERT_TRUE(RunUntil([&] { return !rig->activeSelf(); }, 3));
    EXPECT_LT(engine::Time::timeScale(), 1);
    Real(1.2f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(CamPostTriggerTest, OnlyThePlayerTakesTheGate) {
    GameObject* car = GameObject::Create("TrafficCar");
    car->tag = "Vehicle";
    // On the gate's own position, so the entry is refused for who the car is, not where.
    car->transform().SetPosition(gate->transform().position());
    car->AddComponent<engine::BoxCollider>()->SetSize({1.6f, 1.4f, 4});
    car->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Steps(2);
    EXPECT_EQ(SV::currentCheckPoints, 0);
    EXPECT_TRUE(gate->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
