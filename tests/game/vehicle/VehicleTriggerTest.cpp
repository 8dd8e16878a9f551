/*
 * Runs a level, puts hurdles, check points and coins inside the vehicle's body, and checks what
 * the trigger counts, shows and ends. Hurdles are solid and work by contact; check points and
 * coins are trigger volumes told apart by tag. Results are read from the shared StaticVariables,
 * the saved Prefs, the HUD and the fail camera. Start comes first in each test that needs a
 * vehicle, and values a test wants to differ are set after it.
 */
#include "game/vehicle/VehicleTrigger.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/levels/RaceCourse.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/presentation/cameras/CameraShake.h"
#include "game/state/PlayersPrefs.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/CoinControl.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "packages/vehicle/VehicleSound.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::StaticVariables;
using SV = game::StaticVariables;

// A race level's course as the race scripts will offer it.
class TestRaceCourse : public engine::Component, public game::RaceCourse {
public:
    // The trigger reaches these only through the RaceCourse interface, so plain objects can stand
    // in for a real course.
    engine::Ref<GameObject> opponent, finish, points;
    GameObject* RaceOpponent() override { return opponent.Get(); }
    GameObject* RaceFinish() override { return finish.Get(); }
    GameObject* RaceCheckPoints() override { return points.Get(); }
};

// The player's vehicle of a running Career level (or another mode's stand-in),
// and hurdles, check points and coins put where its body is.
class VehicleTriggerTest : public testing_support::LevelFixture {
protected:
    // As the tests use it, mode 0 is Career, 1 is parking and 2 is free driving.
    void Start(int mode = 0) {
        LoadGamePlay(mode, 0);
        Frames(1);
        StartEngine();
        // Set after loading, so that the level's own limit cannot replace it.
        SV::TotalHitsAllowed = 3;
    }
    // Looked up on each call and not kept, because a test may call Start again and get another
    // vehicle.
    GameObject* Bus() { return Gm()->CurrentVehicle.Get(); }
    game::VehicleTrigger* Trigger() { return Bus()->GetComponent<game::VehicleTrigger>(); }
    // A point inside the front of the vehicle's body.
    engine::Vector3 InBody(float along = 4.5f) {
        // Negative values of along lie towards the back. Tests use different distances to keep
        // their objects from touching one another.
        return Bus()->transform().TransformPoint({0, 1.9f, along});
    }
    // A loose hurdle put inside the vehicle's body: they touch in the next step.
    GameObject* Hurdle(const std::string& name, float along = 4.5f) {
        GameObject* h = GameObject::Create(name);
        h->tag = "Hurdle";
        h->transform().SetPosition(InBody(along));
        h->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        h->AddComponent<engine::Rigidbody>()->mass = 20;
        return h;
    }
    // Takes a hurdle out of the world and puts it back inside the body: a fresh contact.
    void HitAgain(GameObject* h, float along = 4.5f) {
        // A frame switched off ends the old contact. If the hurdle were only moved, it might stay
        // in touch and no new contact would begin.
        h->SetActive(false);
        Frames(1);
        h->transform().SetPosition(InBody(along));
        // Clears the speed left from the earlier knock, so the hurdle does not fly off from where
        // it is put.
        h->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 0});
        h->SetActive(true);
    }
    // A marker whose trigger volume (tagged `tag`) sits inside the body.
    GameObject* Volume(const std::string& name, const std::string& tag, float along = 0) {
        // The tag and collider sit on a child, and the level of the hierarchy matters: a collected
        // check point hides this marker, whereas a collected coin hides the child itself.
        GameObject* marker = GameObject::Create(name);
        GameObject* volume = GameObject::Create(name + "Volume", marker);
        volume->tag = tag;
        volume->transform().SetPosition(InBody(along));
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetIsTrigger(true);
        return marker;
    }
    // The saved lifetime count, kept apart from CurrentHits, which belongs to the running level.
    int Lifetime() { return Prefs::GetInt(SV::TotalObstaclesHit); }
};

// ---- hurdles -------------------------------------------------------------------------------

TEST_F(VehicleTriggerTest, AHurdleCountsOnceAndIsRetagged) {
    Start();
    GameObject* cone = Hurdle("Cone");
    Frames(2);
    EXPECT_EQ(SV::CurrentHits, 1);
    EXPECT_EQ(cone->tag, "Untagged");
    EXPECT_EQ(Lifetime(), 1);
    EXPECT_TRUE(Hud()->HitIndicatorPanel->activeSelf());
    EXPECT_EQ(Hud()->HitCounterTxt->text, "01 / 03");
    EXPECT_TRUE(Trigger()->once);
    // Outlasts the one-second pause after a hit, so what rejects the cone below is its new tag and
    // not once.
    Seconds(1.1f);
    EXPECT_FALSE(Trigger()->once);

    HitAgain(cone);  // the same hurdle again: no longer a hurdle
    Frames(2);
    EXPECT_EQ(SV::CurrentHits, 1);
    EXPECT_EQ(Lifetime(), 1);
}

TEST_F(VehicleTriggerTest, WithinASecondOfAHitOtherHurdlesAreIgnoredAndKeepTheirTag) {
    Start();
    Hurdle("First");
    Frames(2);
    ASSERT_EQ(SV::CurrentHits, 1);
    // Well inside the one-second pause; the later 0.7 s brings the total to at least 1.1 s, past
    // its end.
    Seconds(0.4f);
    // Placed at the back, away from the first hurdle at 4.5, so that the two do not knock into
    // each other.
    GameObject* second = Hurdle("Second", -4.0f);
    Frames(2);
    EXPECT_EQ(SV::CurrentHits, 1);
    EXPECT_EQ(second->tag, "Hurdle");

    Seconds(0.7f);  // past the second
    // The ignored contact may still be going on, so the hurdle is taken out and put back to
    // produce a new one.
    HitAgain(second, -4.0f);
    Frames(2);
    EXPECT_EQ(SV::CurrentHits, 2);
    EXPECT_EQ(second->tag, "Untagged");
}

TEST_F(VehicleTriggerTest, TheHitLimitStopsAtOnceAndStartsTheFailCutSceneTwoSecondsLater) {
    Start();
    // Two of the three allowed hits are used up, so the next hurdle reaches the limit.
    SV::CurrentHits = 2;
    game::Timer* timer = game::ReferenceManager::Instance()->Timer.Get();
    Seconds(1.2f);
    // A timer that had not started, or a body already kinematic, would let the checks after the
    // hit pass for the wrong reason.
    ASSERT_TRUE(timer->ActivateTimer);
    ASSERT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    GameObject* cone = Hurdle("Cone");
    Frames(2);
    EXPECT_EQ(SV::CurrentHits, 3);
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(timer->ActivateTimer);
    // In Career the fail camera follows the hurdle that was hit; in parking, tested next, it
    // follows a target of the vehicle's own.
    EXPECT_EQ(Gm()->FailCam->GetComponent<packages::SmoothFollow>()->target.Get(), cone);
    EXPECT_FLOAT_EQ(Gm()->LevelFailAnim->GetComponent<game::AnimCamContoller>()->AnimLifeTime,
                    5.0f);
    // 1.9 s falls short of the two-second delay and another 0.15 s passes it, which pins the delay
    // down from both sides.
    Seconds(1.9f);
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    Seconds(0.15f);
    EXPECT_TRUE(Gm()->LevelFailAnim->activeSelf());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    // The level is over: no hurdle counts any more.
    Seconds(1.0f);
    // About 3 s after the hit, once would long since have cleared after an ordinary one. Here it
    // stays set and so keeps further hurdles from counting.
    EXPECT_TRUE(Trigger()->once);
}

TEST_F(VehicleTriggerTest, InParkingTheLimitFailsAfterATenthWithTheCameraCirclingTheVehicle) {
    Start(1);
    // With a limit of one, the first hurdle already fails the level.
    SV::TotalHitsAllowed = 1;
    GameObject* barrier = Hurdle("Barrier");
    // The effect sits on the barrier itself: the failing hit stops its animator and shows its
    // rays, so both begin in the opposite state.
    auto* shake = barrier->AddComponent<game::CameraShake>();
    shake->ObjAnimator = barrier->AddComponent<engine::Animator>();
    shake->FullRays = GameObject::Create("FullRays", barrier);
    shake->FullRays->SetActive(false);
    auto* parts = Bus()->GetComponent<game::VehicleComponents>();
    GameObject* target = parts->FailCamTarget.Get();
    ASSERT_FALSE(Gm()->CurrentVehicle_RB->isKinematic());
    Frames(2);
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(shake->ObjAnimator->enabled());
    EXPECT_TRUE(shake->FullRays->activeSelf());
    EXPECT_FALSE(engine::FindInChildren<packages::VehicleSound>(Gm()->CurrentVehicle)->enabled());
    auto* follow = Gm()->FailCam->GetComponent<packages::SmoothFollow>();
    EXPECT_EQ(follow->target.Get(), target);
    EXPECT_FLOAT_EQ(follow->distance, 7);
    EXPECT_FLOAT_EQ(follow->height, 6);
    EXPECT_FLOAT_EQ(follow->heightDamping, 5);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 5);
    // Detached from the vehicle and turned by its own mover, the target swings the following
    // camera round.
    EXPECT_EQ(target->transform().parent(), nullptr);
    EXPECT_TRUE(target->GetComponent<packages::AutoMoveAndRotate>()->enabled());
    EXPECT_FLOAT_EQ(Gm()->LevelFailAnim->GetComponent<game::AnimCamContoller>()->AnimLifeTime,
                    4.0f);
    Seconds(0.12f);
    EXPECT_TRUE(Gm()->LevelFailAnim->activeSelf());
}

TEST_F(VehicleTriggerTest, FreeDrivingNeverFailsOnHits) {
    Start(2);
    SV::TotalHitsAllowed = 0;  // as the free mode keeps it
    Hurdle("Cone");
    Frames(2);
    // One hit is already above the limit of 0, so comparing the two numbers would fail the level;
    // the mode has to prevent that.
    EXPECT_EQ(SV::CurrentHits, 1);
    // Longer than the two-second delay used in Career, so a fail that was merely postponed would
    // show up here.
    Seconds(2.5f);
    EXPECT_FALSE(Gm()->LevelFailAnim->activeSelf());
    EXPECT_FALSE(Trigger()->once);
}

TEST_F(VehicleTriggerTest, OnPoliceLevelsTheFailCameraTurnsToThePoliceman) {
    Start();
    game::VehicleTrigger* trigger = Trigger();
    trigger->IsPoliceManTriggerd = true;
    auto* parts = Bus()->GetComponent<game::VehicleComponents>();
    // Called directly, with no hurdle and no frame in between, so the checks below see only what
    // this call does at once.
    trigger->FailTrigger();
    auto* follow = Gm()->FailCam->GetComponent<packages::SmoothFollow>();
    EXPECT_EQ(follow->target.Get(), parts->PoliceManCamTarget.Get());
    // The camera must already be at its target, since no frame has passed in which it could have
    // travelled there.
    EXPECT_LT(engine::Vector3::Distance(Gm()->FailCam->transform().position(),
                                        parts->PoliceManCamTarget->transform().position()),
              1e-3f);
    EXPECT_FLOAT_EQ(follow->distance, 4.5f);
    EXPECT_FLOAT_EQ(follow->height, 2);
    EXPECT_TRUE(parts->PoliceAlertObject->activeSelf());
    EXPECT_TRUE(Gm()->LevelFailAnim->activeSelf());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
}

TEST_F(VehicleTriggerTest, TheLifetimeObstacleCountEarnsAchievementsOnlyAtFiftyAndSeventyFive) {
    struct Case {
        int before;
        int achievement;  // -1: none
    };
    // The rows check the hit that reaches a mark and the one after it: 49 becomes 50 and earns
    // achievement 6, while 50 becomes 51 and earns nothing. The award thus depends on hitting the
    // number exactly, not on being at or above it.
    for (Case c : {Case{49, 6}, Case{50, -1}, Case{74, 9}, Case{75, -1}, Case{0, -1}}) {
        // Loading afresh for each row keeps the one-second pause after the previous row's hit from
        // swallowing this one.
        Start();
        // An earlier row may have earned one of these, so both are cleared before the hit.
        for (int a : {6, 9}) Prefs::SetInt(SV::Key(SV::AchievementPrefs, a), 0);
        Prefs::SetInt(SV::TotalObstaclesHit, c.before);
        Hurdle("Cone");
        Frames(2);
        EXPECT_EQ(Lifetime(), c.before + 1);
        for (int a : {6, 9})
            EXPECT_EQ(Prefs::GetInt(SV::Key(SV::AchievementPrefs, a)), a == c.achievement ? 1 : 0)
                << "after " << c.before << " hits, achievement " << a;
    }
}

TEST_F(VehicleTriggerTest, MakesTheLifetimeCountWhenItIsMissing) {
    ASSERT_FALSE(Prefs::HasKey(SV::TotalObstaclesHit));  // a fresh save
    Start();
    EXPECT_TRUE(Prefs::HasKey(SV::TotalObstaclesHit));
    // Creating the key must not count as a hit, so the first value is 0.
    EXPECT_EQ(Lifetime(), 0);
}

// ---- check points ----------------------------------------------------------------------------

TEST_F(VehicleTriggerTest, ACheckPointDrivenThroughIsCollectedAndOneMissedStays) {
    Start();
    SV::totalCheckPoints = 3;
    GameObject* taken = Volume("CheckPoint1", "CheckPoint");
    // A bare object without a volume stands for a check point the vehicle drove past.
    GameObject* missed = GameObject::Create("CheckPoint2");
    Frames(2);
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_TRUE(missed->activeSelf());
    EXPECT_EQ(SV::currentCheckPoints, 1);
    EXPECT_EQ(Hud()->CheckPointTxt->text, "01 / 03");
    EXPECT_TRUE(Hud()->CheckPointPickIndicatorPanel->activeSelf());
}

TEST_F(VehicleTriggerTest, ARaceRevealsItsCheckPointsOneByOneThenTheFinish) {
    Start();
    GameObject* level = GameObject::Create("Race");
    auto* race = level->AddComponent<TestRaceCourse>();
    race->opponent = GameObject::Create("Opponent");
    auto* engineSound = race->opponent->AddComponent<engine::AudioSource>();
    engineSound->SetMute(true);
    race->finish = GameObject::Create("Finish");
    race->finish->SetActive(false);
    race->points = GameObject::Create("CheckPoints");
    for (int i = 0; i < 3; ++i) GameObject::Create("P" + std::to_string(i), race->points.Get());
    // All but the first point begin hidden. The first one collected shows child 1, the second
    // shows child 2, and the third, with no child left, shows the finish.
    for (int i = 1; i < 3; ++i) race->points->transform().GetChild(i)->SetActive(false);
    Trigger()->LevelCareer20 = race;
    // The race handling depends on the level number: this one has a course assigned, while the
    // next test uses another race level without one.
    SV::LevelID = 19;
    SV::totalCheckPoints = 3;

    // The volumes driven through are separate from the course's own points, so the running count,
    // and not the object touched, picks which child is revealed.
    Volume("First", "CheckPoint");
    Frames(2);
    EXPECT_TRUE(race->points->transform().GetChild(1)->activeSelf());
    EXPECT_FALSE(race->points->transform().GetChild(2)->activeSelf());
    EXPECT_TRUE(engineSound->mute());
    Volume("Second", "CheckPoint", 2.0f);
    Frames(2);
    EXPECT_TRUE(race->points->transform().GetChild(2)->activeSelf());
    EXPECT_FALSE(engineSound->mute());  // heard from the second check point on
    EXPECT_FALSE(race->finish->activeSelf());
    Volume("Third", "CheckPoint", -2.0f);
    Frames(2);
    EXPECT_TRUE(race->finish->activeSelf());
    EXPECT_EQ(SV::currentCheckPoints, 3);
}

TEST_F(VehicleTriggerTest, ACheckPointOnARaceLevelWithNoRaceRegisteredIsOnlyCounted) {
    Start();
    // LevelCareer20 is not assigned in this test, so the trigger has to manage without a course
    // and still count.
    SV::LevelID = 27;
    Volume("CheckPoint", "CheckPoint");
    Frames(2);
    EXPECT_EQ(SV::currentCheckPoints, 1);
}

// ---- coins -------------------------------------------------------------------------------------

TEST_F(VehicleTriggerTest, ACoinPaysItsCashAtOnceAndOnlyOnce) {
    Start();
    SV::CashPerCoin = 15;
    SV::TotalCoins = 5;
    // Credits the difference, which may be negative, to bring the balance to exactly 100. One coin
    // then makes 115, and a second payment would show as 130.
    game::PlayersPrefs::CreditCash(100 - game::PlayersPrefs::GetCash());
    // A second volume of the vehicle: both meet the coin in the same step.
    GameObject* sensor = GameObject::Create("Sensor", Bus());
    sensor->transform().SetLocalPosition({0, 1.9f, 0});
    auto* ball = sensor->AddComponent<engine::SphereCollider>();
    ball->SetIsTrigger(true);
    ball->SetRadius(1.5f);

    GameObject* coinMarker = Volume("Coin", "Coin");
    GameObject* coin = coinMarker->transform().GetChild(0);
    // Long enough that the coin does not return during the test, so the waiting ReAppear call can
    // still be seen at the end.
    coin->AddComponent<game::CoinControl>()->ReAppear_Time = 30;
    Frames(2);
    EXPECT_EQ(game::PlayersPrefs::GetCash(), 115);
    EXPECT_EQ(SV::CurrentCoins, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(Hud()->CoinPickIndPanel->activeSelf());
    // The pick-up effect is moved to where the coin was, within a thousandth of a unit.
    EXPECT_LT(engine::Vector3::Distance(Gm()->CoinPick_Particle->transform().position(),
                                        coin->transform().position()),
              1e-3f);
    EXPECT_TRUE(coin->GetComponent<game::CoinControl>()->IsInvoking("ReAppear"));
}

TEST_F(VehicleTriggerTest, CoinsComeBackOnlyInCareer) {
    Start(2);
    SV::CashPerCoin = 5;
    GameObject* coin = Volume("Coin", "Coin")->transform().GetChild(0);
    auto* control = coin->AddComponent<game::CoinControl>();
    Frames(2);
    EXPECT_FALSE(coin->activeSelf());
    // The coin is hidden as in Career, but no call is waiting to bring it back.
    EXPECT_FALSE(control->IsInvoking("ReAppear"));
}

TEST_F(VehicleTriggerTest, TheLastCoinOfACareerLevelWithoutABonusScriptEndsNothing) {
    Start();
    SV::CashPerCoin = 5;
    // A total of one makes this coin the last, the point at which a bonus level could end.
    SV::TotalCoins = 1;
    Volume("Coin", "Coin");
    Frames(2);
    EXPECT_EQ(SV::CurrentCoins, 1);
    // Gives a delayed ending time to show itself before the panel is checked.
    Seconds(1.0f);
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
}

}  // namespace

KERBSIDE_COMPONENT(TestRaceCourse, "TestRaceCourse") {}
