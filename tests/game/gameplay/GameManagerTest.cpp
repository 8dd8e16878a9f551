/*
 * Checks the object that runs a gameplay session: it builds the vehicle, level and surroundings
 * for a mode, unlocks and skips levels, holds, resets and changes the vehicle, and fails the level
 * on time. Tests of the first fixture load the gameplay scene, call an operation and read the
 * outcome from preferences, static state or HUD objects. Building happens during the load, start
 * steps need one more frame and delayed effects need simulated seconds, so the waits are part of
 * each test. The second fixture can also make the manager in code, over a level list of chosen
 * length.
 */
#include "game/gameplay/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/levels/Levels.h"
#include "game/menus/Loading.h"
#include "game/menus/SkinController.h"
#include "game/services/analytics/Data_Tarn.h"
#include "game/state/StaticVariables.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleInput.h"
#include "packages/vehicle/VehicleSound.h"
#include "sdk/analytics/ProgressionAnalyticsSdk.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::StaticVariables;

class GameManagerTest : public testing_support::GameFixture {
protected:
    // Looks the manager up afresh on each call, because every load makes a new one. A reference
    // kept across LoadGamePlay would point at the old scene's object.
    game::GameManager& gm() {
        auto* refs = game::ReferenceManager::Instance();
        EXPECT_NE(refs, nullptr);
        return *refs->GameManager;
    }
    GameObject* Find(const char* path) { return GameObject::Find(path); }
    // An empty reference counts as inactive, so a false result covers both an object that is
    // switched off and one that is not set.
    bool Active(const engine::Ref<GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(GameManagerTest, EachModeBuildsItsVehicleLevelAndEnvironments) {
    // One row for each mode. Modes 2 and 3 have no numbered levels, so their total is 0, yet they
    // still build a level object under the career parent.
    struct Case {
        int mode;
        const char* vehicle;
        const char* level;
        const char* parent;
        bool city, parking, stops;
        int totalLevels;
    } cases[] = {
        {0, "CityBus", "LevelCareer01", "LevelsCareer", true, false, true, 30},
        {1, "CityBus", "ParkingLevel", "LevelsParking", false, true, false, 40},
        {2, "CityBus", "FreeLevel", "LevelsCareer", true, false, true, 0},
        {3, "CityBus", "OpenWorldLevel", "LevelsCareer", true, false, true, 0},
        {4, "DeliveryTukTuk", "DeliveryLevel", "LevelsDelivery", true, false, false, 10},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        LoadGamePlay(c.mode);
        game::GameManager& g = gm();
        ASSERT_TRUE(g.CurrentVehicle);
        ASSERT_TRUE(g.CurrentLevel);
        EXPECT_EQ(g.CurrentVehicle->name, c.vehicle);
        EXPECT_EQ(g.CurrentLevel->name, c.level);
        EXPECT_EQ(g.CurrentLevel->transform().parent(), Find(c.parent));
        EXPECT_EQ(g.CurrentVehicle->transform().parent(), Find("Vehicles"));
        EXPECT_TRUE(g.CurrentLevel->activeSelf());
        EXPECT_EQ(Active(g.CareerCity), c.city);
        EXPECT_EQ(Active(g.PetrolPumps), c.city);
        EXPECT_EQ(Active(g.ParkingEnv), c.parking);
        EXPECT_EQ(Active(g.StopControl), c.stops);
        // Off in all five modes right after the load, the delivery mode included.
        EXPECT_FALSE(Active(g.DeliveryEnvMeshes));
        EXPECT_TRUE(
            Active(g.SnowPrefab));  // on in every mode until a level's weather says otherwise
        EXPECT_EQ(g.total_Levels, c.totalLevels);
        // Vehicle ids run from 0 to 2, so this is the last index rather than the number of
        // vehicles.
        EXPECT_EQ(g.totalVehicles, 2);
        // Counts from one, while StaticVariables::LevelID counts from zero.
        EXPECT_EQ(g.currentLevelid, 1);
        auto* refs = game::ReferenceManager::Instance();
        EXPECT_FLOAT_EQ(refs->MainCam->farClipPlane, c.mode == 1 ? 500.0f : 1000.0f);
        EXPECT_EQ(refs->MainCamera->GetComponent<packages::VehicleCamera>()->target.Get(),
                  g.CurrentVehicle.Get());
        // Both hang under the vehicle and so move along with it.
        EXPECT_EQ(g.LevelFailAnim->transform().parent(), g.CurrentVehicle.Get());
        EXPECT_EQ(g.LevelCompAnim->transform().parent(), g.CurrentVehicle.Get());
        EXPECT_FALSE(refs->UIController->OpenCabinetToggleBtn->activeSelf());
        // Set in mode 4 alone; code that goes through this reference must expect null in the other
        // modes.
        EXPECT_EQ(refs->SkinController.Get() != nullptr, c.mode == 4);
    }
}

TEST_F(GameManagerTest, DeliveryModeAlwaysDrivesTheDeliveryVehicle) {
    LoadGamePlay(4, 0, /*vehicle=*/2);
    EXPECT_EQ(gm().CurrentVehicle->name, "DeliveryTukTuk");
    // The same id gives the school bus here, which shows that above it was the mode that overrode
    // the choice.
    LoadGamePlay(0, 0, 2);
    EXPECT_EQ(gm().CurrentVehicle->name, "SchoolBus");
}

TEST_F(GameManagerTest, RegistryComesFirstAndResetsTheLevelState) {
    // Leftovers of an earlier level: a stopped clock, counted hits and failed brakes. The load
    // itself has to clear all three, as no frame is run before the checks.
    engine::Time::SetTimeScale(0);
    StaticVariables::CurrentHits = 4;
    StaticVariables::BrakesFailed = true;
    LoadGamePlay(0, 6);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(StaticVariables::CurrentHits, 0);
    EXPECT_FALSE(StaticVariables::BrakesFailed);
    // Level index 6, reported counting from one.
    EXPECT_EQ(StaticVariables::levelID_analytics, 7);
    // The orchestrator found the registry while it was being made.
    EXPECT_EQ(gm().ReferenceManagerInstance.Get(), game::ReferenceManager::Instance());
    EXPECT_EQ(gm().UIController.Get(), game::ReferenceManager::Instance()->UIController.Get());
}

TEST_F(GameManagerTest, StartEventsNameTheModeAndLevel) {
    std::vector<std::string> records;
    // Installed before the loads, because the start events are sent while the scene is being made;
    // no frame runs in this test.
    game::Data_Tarn::SetSink(
        [&](const std::string& sender, const std::string& key, const std::string& value) {
            records.push_back(sender + "|" + key + "|" + value);
        });
    using sdk::ProgressionAnalyticsSdk;
    LoadGamePlay(0, 4);
    LoadGamePlay(3, 4);
    auto progression = ProgressionAnalyticsSdk::Logged();
    ASSERT_EQ(progression.size(), 2u);
    EXPECT_EQ(progression[0].status, ProgressionAnalyticsSdk::Status::Start);
    // Mode 0 reports index 4 as level 5. Mode 3 has no numbered level, so its text leaves the
    // level out and its record below carries 0, although 4 was asked for.
    EXPECT_EQ(progression[0].text, "Mode 0 Level 5");
    EXPECT_EQ(progression[1].text, "Mode 3");
    // The record keys have two spaces after "Mode", unlike the progression text, and are compared
    // exactly.
    EXPECT_EQ(records,
              (std::vector<std::string>{"SendStartEvent|Mode  0|5", "SendStartEvent|Mode  3|0"}));
}

TEST_F(GameManagerTest, StartClearsTheTrialAndMarksTheFirstPlay) {
    Prefs::SetInt("VehicleTrialPrefsPV1", 1);
    LoadGamePlay(0, 0, 1);
    EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsPV1"), 1);  // start has not run yet
    // The first frame runs the start steps, which clear the trial flag and set the first-play
    // mark.
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("VehicleTrialPrefsPV1"), 0);
    EXPECT_EQ(Prefs::GetInt("InitialPlayBound"), 1);
    EXPECT_EQ(StaticVariables::VehicleID, 1);  // the orchestrator's reset keeps the vehicle
}

TEST_F(GameManagerTest, UnlockAdvancesOnlyFromTheHighestUnlockedLevel) {
    // The level counts from zero, while the stored value is the number of open levels. Completing
    // level 4 with 5 open opens the sixth. With 7 open it was an earlier level and nothing
    // changes, and with all 30 open there is nothing left to add.
    struct Case {
        int mode, level, stored, expected;
        const char* key;
    } cases[] = {
        {0, 4, 5, 6, "LevelsPrefs"},     // highest unlocked completed
        {0, 4, 7, 7, "LevelsPrefs"},     // an earlier level
        {0, 29, 30, 30, "LevelsPrefs"},  // everything already open
        {0, 28, 29, 30, "LevelsPrefs"},  // opens the last level
        {1, 0, 1, 2, "LevelsParkingPrefs"},  {1, 39, 40, 40, "LevelsParkingPrefs"},
        {4, 2, 3, 4, "LevelsDeliveryPrefs"}, {4, 9, 10, 10, "LevelsDeliveryPrefs"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " level " + std::to_string(c.level));
        // Written before the load, replacing what the previous row left under the same key.
        Prefs::SetInt(c.key, c.stored);
        LoadGamePlay(c.mode, c.level);
        gm().UnlockLevel();
        EXPECT_EQ(Prefs::GetInt(c.key), c.expected);
        // Index of the highest open level as it was before the unlock: with 5 stored it is 4, even
        // though the preference has gone up to 6.
        EXPECT_EQ(gm().currentUnlockedLevel, c.stored - 1);
    }
}

TEST_F(GameManagerTest, NoUnlockInFreeModesOrWhilePlayingOnce) {
    Prefs::SetInt("LevelsPrefs", 1);
    LoadGamePlay(2, 0);
    // In mode 0 this level and stored value would open the second level, so it is the free mode
    // that holds the unlock back.
    gm().UnlockLevel();
    EXPECT_EQ(Prefs::GetInt("LevelsPrefs"), 1);

    // A level awarded for a single play must not count as progress, even when it is the highest
    // one open.
    Prefs::SetInt("LevelTrialAwardedPrefs", 1);
    LoadGamePlay(0, 0);
    gm().UnlockLevel();
    EXPECT_EQ(Prefs::GetInt("LevelsPrefs"), 1);
}

TEST_F(GameManagerTest, SkipUnlocksAdvancesAndReloadsExceptOnTheLastLevel) {
    // nextLevel is the LevelID after the skip, unlocked the preference after it. Skipping level 5
    // with 6 open opens the seventh and moves on to index 6. On the last level, such as 39 of the
    // parking mode, the id stays where it is and the preference remains at 40.
    struct Case {
        int mode, level, stored, nextLevel, unlocked;
        const char* key;
    } cases[] = {
        {0, 5, 6, 6, 7, "LevelsPrefs"},
        {0, 29, 30, 29, 30, "LevelsPrefs"},  // last level replayed, unlock rule still ran
        {1, 38, 39, 39, 40, "LevelsParkingPrefs"},
        {1, 39, 40, 39, 40, "LevelsParkingPrefs"},
        {4, 8, 9, 9, 10, "LevelsDeliveryPrefs"},
        {4, 9, 10, 9, 10, "LevelsDeliveryPrefs"},
    };
    std::vector<std::string> skips;
    game::Data_Tarn::SetSink(
        [&](const std::string& sender, const std::string& key, const std::string& value) {
            // Each load sends a start event to the same sink. Keeping skips alone makes the last
            // entry belong to the skip just made.
            if (sender == "SendLevelSkipEvent") skips.push_back(key + "|" + value);
        });
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " level " + std::to_string(c.level));
        Prefs::SetInt(c.key, c.stored);
        LoadGamePlay(c.mode, c.level);
        auto* hud = game::ReferenceManager::Instance()->UIController.Get();
        // Opened by hand, so that the skip has a panel to close.
        hud->FailPanel->SetActive(true);
        gm().OnSkipLevel();
        EXPECT_EQ(StaticVariables::LevelID, c.nextLevel);
        EXPECT_EQ(Prefs::GetInt(c.key), c.unlocked);
        EXPECT_TRUE(hud->LoadingBG->activeSelf());
        // The loading screen loads the same scene again. Which level it builds comes from the
        // static LevelID checked above, which outlives the scene.
        EXPECT_EQ(hud->LoadingBG->GetComponent<game::Loading>()->SceneName, "GamePlay");
        EXPECT_FALSE(hud->FailPanel->activeSelf());
        // The event names the level that was skipped, counted from one, not the one moved on to.
        EXPECT_EQ(skips.back(),
                  "Mode " + std::to_string(c.mode) + "|" + std::to_string(c.level + 1));
    }
}

TEST_F(GameManagerTest, SkipReloadsTheGameplaySceneThroughTheLoadingScreen) {
    LoadGamePlay(0, 3);
    // The active scene is called GamePlay before and after, so only the load count can show that a
    // reload took place.
    int loads = eng().scenes().LoadCount();
    gm().OnSkipLevel();
    ASSERT_TRUE(eng().RunUntil([&] { return eng().scenes().LoadCount() > loads; }, 20));
    Frames(2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GamePlay");
    EXPECT_EQ(StaticVariables::LevelID, 4);
    // gm() now gives the reloaded scene's manager, where index 4 appears as level 5.
    EXPECT_EQ(gm().currentLevelid, 5);
}

TEST_F(GameManagerTest, StopAndResumeHoldAndFreeTheVehicle) {
    LoadGamePlay(0);
    Frames(1);
    game::GameManager& g = gm();
    auto* rb = g.CurrentVehicle_RB.Get();
    auto* input = g.CurrentVehicle->GetComponent<packages::VehicleInput>();
    auto* controller = g.CurrentVehicle->GetComponent<packages::VehicleController>();
    auto* sound = g.CurrentVehicle->GetComponent<packages::VehicleSound>();
    ASSERT_TRUE(rb && input && controller && sound);
    // Set away from their defaults, so that what stopping clears can be told from what it leaves
    // alone.
    input->throttle = 1;
    controller->throttleInput = 1;
    controller->steerInput = -0.5f;
    sound->SetEnabled(false);

    g.StopVehicle();
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(static_cast<int>(rb->constraints()), 122);
    // The manager keeps its own copy of the body's constraints, and the two must agree after a
    // stop and after a resume.
    EXPECT_EQ(static_cast<int>(g.RB_constraints), 122);
    EXPECT_FALSE(input->enabled());
    // Disabling the component would leave the last throttle value standing, so the values are
    // zeroed too, here and in the controller.
    EXPECT_EQ(input->throttle, 0);
    EXPECT_EQ(controller->throttleInput, 0);
    EXPECT_EQ(controller->steerInput, 0);
    EXPECT_FALSE(sound->enabled());  // stopping leaves the engine sound alone

    g.ResumeVehicle();
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_EQ(static_cast<int>(rb->constraints()), 0);
    EXPECT_EQ(static_cast<int>(g.RB_constraints), 0);
    EXPECT_TRUE(input->enabled());
    // Resuming switches the sound on even though it was off before the stop; the earlier state is
    // not restored.
    EXPECT_TRUE(sound->enabled());
}

TEST_F(GameManagerTest, ResetPutsTheVehicleUprightBehindItselfOncePerThreeSeconds) {
    LoadGamePlay(0);
    Frames(1);
    engine::Transform& t = gm().CurrentVehicle->transform();
    t.SetPositionAndRotation({10, 0, 20}, engine::Quaternion::Euler(0, 90, 70));  // on its side
    // Taken before the reset, in the tilted vehicle's own axes: 1.5 up and 4 back. After the reset
    // the same call would give another point.
    engine::Vector3 expected = t.TransformPoint({0, 1.5f, -4});

    gm().ResetVehicleFunc();
    EXPECT_NEAR(t.position().x, expected.x, 1e-3);
    EXPECT_NEAR(t.position().y, expected.y, 1e-3);
    EXPECT_NEAR(t.position().z, expected.z, 1e-3);
    // The heading of 90 degrees stays and the roll of 70 is gone.
    EXPECT_NEAR(engine::Quaternion::Angle(t.rotation(), engine::Quaternion::Euler(0, 90, 0)), 0,
                0.05);

    Seconds(2.0f);  // the body may settle meanwhile
    engine::Vector3 beforeSecond = t.position();
    gm().ResetVehicleFunc();  // within 3 s: ignored
    EXPECT_EQ(t.position(), beforeSecond);
    // Together with the 2 s above this makes 3.2 s, just past the lock of 3 s, so the routine must
    // have ended.
    Seconds(1.2f);
    EXPECT_FALSE(gm().ResetVehicleRoutine.IsRunning());
    engine::Vector3 beforeThird = t.position();
    // Worked out again, because the body may have moved or tilted while it settled.
    engine::Vector3 expectedThird = t.TransformPoint({0, 1.5f, -4});
    gm().ResetVehicleFunc();
    EXPECT_LT(engine::Vector3::Distance(t.position(), expectedThird), 1e-3);
    // At unit scale a reset moves the vehicle by sqrt(1.5² + 4²), about 4.27, so a distance above
    // 3 tells a real reset from an ignored one.
    EXPECT_GT(engine::Vector3::Distance(t.position(), beforeThird), 3.0f);
}

TEST_F(GameManagerTest, ChangeVehicleWrapsAndRestarts) {
    LoadGamePlay(0, 0, 2);  // the last of three
    gm().ChangeVehicle();
    EXPECT_EQ(StaticVariables::VehicleID, 0);
    auto* hud = game::ReferenceManager::Instance()->UIController.Get();
    // The new vehicle appears only after a restart, which goes through the loading screen.
    EXPECT_TRUE(hud->LoadingBG->activeSelf());
    EXPECT_TRUE(gm().CurrentVehicle_RB->isKinematic());  // restart stops the vehicle

    // A new load puts the id back to 0, so that the plain step from 0 to 1 is checked as well as
    // the wrap.
    LoadGamePlay(0, 0, 0);
    gm().ChangeVehicle();
    EXPECT_EQ(StaticVariables::VehicleID, 1);
}

TEST_F(GameManagerTest, TimeOutFailsTheLevel) {
    LoadGamePlay(0);
    Frames(1);
    gm().OnTimeOut_Fail();
    auto* hud = game::ReferenceManager::Instance()->UIController.Get();
    EXPECT_TRUE(hud->FailReason_OutOfTime->activeSelf());
    EXPECT_FALSE(hud->FailPanel->activeSelf());  // the panel follows its reason half a second later
    // Just past the half second; the extra 0.05 s leaves room for the frame step.
    Seconds(0.55f);
    EXPECT_TRUE(hud->FailPanel->activeSelf());
    EXPECT_TRUE(gm().CurrentVehicle_RB->isKinematic());
}

TEST_F(GameManagerTest, PlacementCameraAndFuelTriggerOperations) {
    LoadGamePlay(0);
    game::GameManager& g = gm();
    GameObject* marker = GameObject::Create("Marker");
    marker->transform().SetPositionAndRotation({3, 1, 7}, engine::Quaternion::Euler(0, 45, 0));
    g.SetVehiclePosition(marker);
    // The position is copied exactly. The rotation is compared by angle, because two different
    // quaternions can stand for the same turn.
    EXPECT_EQ(g.CurrentVehicle->transform().position(), marker->transform().position());
    EXPECT_NEAR(engine::Quaternion::Angle(g.CurrentVehicle->transform().rotation(),
                                          marker->transform().rotation()),
                0, 0.01);

    // The numbers are distance, height, height damping and rotation damping, in that order. Four
    // different values make a mix-up show.
    g.SetCamAttributesTo(g.FailCam.Get(), 14, 6, 1.5f, 2.5f);
    auto* follow = g.FailCam->GetComponent<packages::SmoothFollow>();
    EXPECT_EQ(follow->distance, 14);
    EXPECT_EQ(follow->height, 6);
    EXPECT_EQ(follow->heightDamping, 1.5f);
    EXPECT_EQ(follow->rotationDamping, 2.5f);

    // All are switched off first, so that the next call can be seen to turn on index 1 and leave
    // its neighbour alone.
    g.SetAllFuelTrigger(false);
    for (auto& t : g.AllFuelFillTriggers) EXPECT_FALSE(t->activeSelf());
    g.SetFuelTriggerAtIndex(1, true);
    EXPECT_FALSE(g.AllFuelFillTriggers[0]->activeSelf());
    EXPECT_TRUE(g.AllFuelFillTriggers[1]->activeSelf());
    g.SetFuelTriggerAtIndex(7, true);  // no such trigger: nothing happens
}

TEST_F(GameManagerTest, CabinetButtonReachesTheDeliveryVehicle) {
    LoadGamePlay(4);
    auto* skin = game::ReferenceManager::Instance()->SkinController.Get();
    ASSERT_NE(skin, nullptr);
    gm().ToggleDeliveryCabinetDoor();
    // The open and the closed door are separate objects, and the toggle swaps which one is active.
    // The cabinet starts closed, so one call opens it.
    EXPECT_TRUE(skin->cabinetOpen);
    EXPECT_TRUE(skin->CabinetDoorOpen->activeSelf());
    EXPECT_FALSE(skin->CabinetDoorClosed->activeSelf());
}

TEST_F(GameManagerTest, VehicleOutsideTheListFallsBackToTheFirst) {
    LoadGamePlay(0, 0, 17);
    // Index 17 lies outside the vehicle list. The build must neither use it nor leave the vehicle
    // unset, since later steps hang objects on the vehicle.
    ASSERT_TRUE(gm().CurrentVehicle);
    EXPECT_EQ(gm().CurrentVehicle->name, "CityBus");
}

}  // namespace

namespace {

TEST_F(GameManagerTest, TheSceneTimerRunningOutFailsTheLevel) {
    LoadGamePlay(0);
    // The stand-in level would start its own, longer clock.
    gm().CurrentLevel->SetActive(false);
    auto* refs = game::ReferenceManager::Instance();
    game::Timer* timer = refs->Timer.Get();
    ASSERT_NE(timer, nullptr);
    timer->gameObject()->SetActive(true);
    // Both fields are set before the timer is started, as the countdown begins from them.
    timer->Minutes = 0;
    timer->Seconds = 2;
    timer->ActivateTheTimer();
    // The countdown ends at 1 + 2 = 3 s, so at 2.5 s nothing may have failed yet. By 4 s the
    // reason, due at 3 s, and the panel, due at 3.5 s, must both be showing.
    Seconds(2.5f);
    EXPECT_FALSE(refs->UIController->FailReason_OutOfTime->activeSelf());
    Seconds(1.5f);  // countdown ends after the 1 s wait and 2 s, the panel 0.5 s later
    EXPECT_TRUE(refs->UIController->FailReason_OutOfTime->activeSelf());
    EXPECT_TRUE(refs->UIController->FailPanel->activeSelf());
    EXPECT_TRUE(gm().CurrentVehicle_RB->isKinematic());
}

}  // namespace

namespace {

// An orchestrator made in code over a level list of a chosen length.
class GameManagerListTest : public testing_support::GameFixture {
protected:
    // Sets the static mode and level, builds a list of templates named from Level0 upwards, and
    // lets a new manager run its creation steps over it. The level is 0, so any list of at least
    // one entry can supply it.
    game::GameManager* Make(int mode, int listLength) {
        StaticVariables::ModeID = mode;
        StaticVariables::LevelID = 0;
        GameObject* parent = GameObject::Create("Levels");
        auto* levels = parent->AddComponent<game::Levels>();
        for (int k = 0; k < listLength; ++k) {
            GameObject* tpl = GameObject::Create("Level" + std::to_string(k));
            // Templates stay inactive; the manager builds the level in use from one of them.
            tpl->SetActive(false);
            levels->LevelsPrefabs.push_back(tpl);
        }
        GameObject* host = GameObject::Create("GameManager");
        // Switched off before the component is added. On an active host the creation steps would
        // run inside AddComponent, while the level parents were still unset.
        host->SetActive(false);
        auto* gm = host->AddComponent<game::GameManager>();
        // The three parents are the same object, so whichever mode is asked for finds the same
        // list.
        gm->LevelsParent_Career = gm->LevelsParent_Parking = gm->LevelsParent_Delivery = parent;
        host->SetActive(true);  // its creation steps run now
        return gm;
    }
};

TEST_F(GameManagerListTest, ALevelListOfAnotherLengthThanTheModeIsAnErrorNamingTheMode) {
    // Each mode appears once with its proper length and once without, both too short and too long.
    struct Case {
        int mode, length;
        const char* error;  // null: none
    } cases[] = {
        {0, 30, nullptr},
        {0, 29, "mode Career: the scene's level list holds 29 levels, the mode has 30"},
        {1, 40, nullptr},
        {1, 3, "mode Parking: the scene's level list holds 3 levels, the mode has 40"},
        {4, 10, nullptr},
        {4, 12, "mode Delivery: the scene's level list holds 12 levels, the mode has 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " with " << c.length);
        // Made before the manager, because the error is logged during its creation steps. A
        // capture for each row keeps one row's message out of the next.
        engine::LogCapture log;
        game::GameManager* gm = Make(c.mode, c.length);
        if (c.error)
            EXPECT_TRUE(log.Contains(c.error));
        else
            EXPECT_FALSE(log.Contains("the scene's level list holds"));
        // The level asked for is still built: the list has it.
        ASSERT_TRUE(gm->CurrentLevel);
        EXPECT_EQ(gm->CurrentLevel->name, "Level0");
        // The total follows the scene's list, not the mode's own count: a delivery list of 12
        // gives 12 although the mode has 10.
        EXPECT_EQ(gm->total_Levels, c.length);
    }
}

// The real scene's lists are as long as their modes.
TEST_F(GameManagerListTest, TheGameplaySceneListsMatchTheirModes) {
    // Modes 2 and 3 have no numbered levels, so there is no length to compare.
    for (int mode : {0, 1, 4}) {
        // Has to exist before the load, which is when a mismatch would be logged.
        engine::LogCapture log;
        LoadGamePlay(mode);
        EXPECT_FALSE(log.Contains("the scene's level list holds")) << mode;
    }
}

}  // namespace
