#include "game/vehicle/EnemyTrafficCarScript.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/WheelsRotation.h"
#include "packages/roads/Polyline.h"
#include "packages/traffic/TrafficVehicleController.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using packages::TrafficVehicleController;
using SV = game::StaticVariables;

// A chasing police car let loose 25 m behind the player's bus, which stands
// on the gameplay scene's ground with its engine running.
class EnemyTrafficCarScriptTest : public testing_support::LevelFixture {
protected:
    void Start(bool damage, int health) {
        LoadGamePlay(0, 0);
        Frames(1);
        StartEngine();
        SV::AllowHitDamage = damage;
        SV::CurrentHits = health;
        GameObject* bus = Bus();
        const engine::Transform& t = bus->transform();
        car_ = engine::Instantiate(eng().templates().Get("traffic/PoliceChaser"));
        car_->transform().SetPositionAndRotation(
            t.position() - t.forward() * 25.0f + Vector3{0, 0.1f, 0}, t.rotation());
        script_ = car_->GetComponent<game::EnemyTrafficCarScript>();
        driver_ = car_->GetComponent<TrafficVehicleController>();
        ASSERT_NE(script_, nullptr);
        ASSERT_NE(driver_, nullptr);
        Frames(1);
        ASSERT_EQ(script_->target.Get(), bus);
    }
    GameObject* Bus() { return Gm()->CurrentVehicle.Get(); }
    // Runs until the car has rammed the bus (at most `seconds`).
    bool RunUntilHit(float seconds = 15) {
        return RunUntil([this] { return script_->hitonce; }, seconds);
    }
    bool WheelsTurning() {
        bool all = true;
        for (const auto& w : script_->Wheels)
            for (auto* r : w->GetComponents<game::WheelsRotation>()) all = all && r->RotActive;
        return all;
    }

    GameObject* car_ = nullptr;
    game::EnemyTrafficCarScript* script_ = nullptr;
    TrafficVehicleController* driver_ = nullptr;
};

TEST_F(EnemyTrafficCarScriptTest, RamsThePlayerBacksOffWaitsAndComesAgain) {
    Start(true, 5);
    EXPECT_EQ(driver_->status, TrafficVehicleController::kChasing);
    EXPECT_TRUE(WheelsTurning());
    ASSERT_TRUE(RunUntilHit());
    // At once: the car stands back from the bus with its wheels still.
    EXPECT_FALSE(driver_->enabled());
    EXPECT_FALSE(WheelsTurning());
    Vector3 stood = car_->transform().position();
    Seconds(script_->WaitPerHit - 0.2f);
    EXPECT_FALSE(driver_->enabled());
    EXPECT_LT(packages::Polyline::FlatDistance(car_->transform().position(), stood), 0.05f);
    Seconds(0.4f);
    EXPECT_TRUE(driver_->enabled());
    EXPECT_TRUE(WheelsTurning());
    EXPECT_FALSE(script_->hitonce);
    EXPECT_EQ(driver_->chaseSpeed, script_->Speed);
    // And it comes again.
    EXPECT_TRUE(RunUntilHit());
    EXPECT_EQ(SV::CurrentHits, 3);
}

TEST_F(EnemyTrafficCarScriptTest, TakesHealthOnlyOnceTheLevelAllowsDamage) {
    struct Case {
        bool damage;
        int health, after;
        bool panels;
    };
    for (const Case c : {Case{false, 5, 5, false}, Case{true, 5, 4, true}}) {
        SCOPED_TRACE(c.damage ? "damage allowed" : "before the objective is accepted");
        Start(c.damage, c.health);
        game::UIController* hud = Hud();
        ASSERT_TRUE(hud->DamagePanel);
        // The hit flash of the damage levels (the HUD has none yet).
        if (!hud->DamageIndPanel) hud->DamageIndPanel = GameObject::Create("DamageIndPanel");
        hud->DamagePanel->SetActive(false);
        hud->DamageIndPanel->SetActive(false);
        ASSERT_TRUE(RunUntilHit());
        EXPECT_EQ(SV::CurrentHits, c.after);
        EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
        EXPECT_EQ(hud->DamagePanel->activeSelf(), c.panels);
        EXPECT_EQ(hud->DamageIndPanel->activeSelf(), c.panels);
        // Either way the chase goes on.
        Seconds(script_->WaitPerHit + 0.2f);
        EXPECT_TRUE(driver_->enabled());
        engine::Destroy(car_);
        Frames(1);
    }
}

TEST_F(EnemyTrafficCarScriptTest, TheLastHealthTakenFailsTheLevelTwoSecondsLater) {
    Start(true, 1);
    GameObject* failAnim = Gm()->LevelFailAnim.Get();
    ASSERT_NE(failAnim, nullptr);
    ASSERT_FALSE(failAnim->activeSelf());
    ASSERT_TRUE(RunUntilHit());
    EXPECT_EQ(SV::CurrentHits, 0);
    // The vehicle is taken from the player at once...
    auto* body = Bus()->GetComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    Seconds(1.9f);
    EXPECT_FALSE(failAnim->activeSelf());
    // ...and the fail cut-scene of five seconds starts two seconds after the hit.
    Seconds(0.2f);
    EXPECT_TRUE(failAnim->activeSelf());
    auto* rig = engine::FindInChildren<game::AnimCamContoller>(Gm()->LevelFailAnim);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->AnimLifeTime, 5);
    // The chase is over: the car waits where it is.
    Seconds(script_->WaitPerHit);
    EXPECT_FALSE(driver_->enabled());
}

TEST_F(EnemyTrafficCarScriptTest, ARamBeforeDamageIsAllowedNeverFailsTheLevelWhateverTheCounter) {
    // A level that never set the health (the counter still at 0).
    Start(false, 0);
    ASSERT_TRUE(RunUntilHit());
    Seconds(2.5f);
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    EXPECT_FALSE(Bus()->GetComponent<engine::Rigidbody>()->isKinematic());
    Seconds(script_->WaitPerHit);
    EXPECT_TRUE(driver_->enabled());
}

}  // namespace
