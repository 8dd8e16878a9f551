/*
 * Runs the level script on Career level 1's template, real or altered, and follows a level from
 * its creation through intro, pick-up and drop to the complete or fail panel. Tests that need
 * another kind of level choose a LevelRow for a script of their own: the row is stored, a copy of
 * the template is made to name that script, and only then is the game loaded. Time is stepped by
 * hand, with checks just before and just after the moment something is due. Where order counts,
 * recorders write enabling and disabling to a shared call log.
 */
#include "game/levels/LevelScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/levels/CareerLevelScript.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/VehicleComponents.h"
#include "packages/cameras/SmoothFollow.h"
#include "packages/movers/AutoMoveAndRotate.h"
#include "packages/roads/City.h"
#include "support/LevelFixture.h"
#include "support/TestComponents.h"

namespace {

using coretest::CallLog;
using coretest::TestRecorder;
using engine::GameObject;
using game::LevelRow;
using game::StaticVariables;

// A level script whose row each test chooses, on the real Career template.
class TestLevelScript : public game::CareerLevelScript {
public:
    // The script is created by type name from a template and its constructor takes no arguments,
    // so the row reaches it through this static. It has to be set before the level is loaded.
    static LevelRow& NextRow() {
        static LevelRow row;
        return row;
    }
    TestLevelScript() : CareerLevelScript(NextRow()) {}
    // Both stay null unless a test fills them in, as the finish-routine test does.
    engine::Ref<GameObject> display, finishAnim;

protected:
    GameObject* FinishDisplay() override { return display.Get(); }
    GameObject* FinishAnimation() override { return finishAnim.Get(); }
};

class LevelScriptTest : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // The row is static and would otherwise carry over from the test before.
        TestLevelScript::NextRow() = LevelRow{};
    }
    // Career level 1's template carrying the test script with `row` (and
    // the script's `fields`, as data).
    void UseTestScript(const LevelRow& row, const std::string& fields = "{}") {
        // The swap below works on the template's text, so the component has to appear there
        // exactly as written in the search string. fields is spliced in as raw JSON, and its
        // default of {} sets nothing.
        TestLevelScript::NextRow() = row;
        CopyTemplate("levels/career/LevelCareer01", "levels/test/TestLevel",
                     "{\"type\": \"LevelCareer01\"}",
                     "{\"type\": \"TestLevelScript\", \"fields\": " + fields + "}");
        // Points index 0 at the altered copy, which LoadGamePlay(0, 0) then loads.
        SetCareerLevel(0, "levels/test/TestLevel");
    }
    game::LevelGenericSettings* Settings() {
        return Level()->GetComponent<game::LevelGenericSettings>();
    }
    GameObject* Intro() { return Settings()->LevelStartAnim.Get(); }
    game::AnimCamContoller* IntroRig() { return Intro()->GetComponent<game::AnimCamContoller>(); }
    engine::Camera* MainCam() { return game::ReferenceManager::Instance()->MainCam.Get(); }
    // Counts entries that match exactly, in the form label.Event, such as pickpath.OnEnable.
    int Count(const std::string& entry) {
        return static_cast<int>(std::count(CallLog().begin(), CallLog().end(), entry));
    }
    // Watches an object's enabling and disabling in the call log.
    void Watch(GameObject* o, const std::string& label) {
        // The log is cleared last, so nothing logged while the recorder is attached is left in it.
        // A second Watch therefore also wipes what the first has logged so far.
        TestRecorder::SetNextLabel(label);
        o->AddComponent<TestRecorder>();
        CallLog().clear();
    }
    // The level holds the vehicle by making its body kinematic. Tests assert false before an
    // ending, so that true afterwards is the ending's doing.
    bool Kinematic() { return Gm()->CurrentVehicle_RB->isKinematic(); }
};

// ---- creation and start ---------------------------------------------------------------

TEST_F(LevelScriptTest, CreationStepsRunInOrderWhenTheOrchestratorSwitchesTheLevelOn) {
    // The intro rig reports its enabling, so each step's moment can be checked.
    CopyTemplate("levels/career/CareerFamily", "levels/career/CareerFamily",
                 "{\"type\": \"AnimCamContoller\"",
                 "{\"type\": \"TestRecorder\", \"fields\": {\"label\": \"intro\"}}, "
                 "{\"type\": \"AnimCamContoller\"");
    // A mark that lets the hook tell whether the level has written its reward yet.
    StaticVariables::LevelCashReward = -1;
    auto seen = std::make_shared<std::vector<std::string>>();
    // Runs inside the enabling itself and so samples the level while it is still being set up,
    // which no check after LoadGamePlay could do. The hook is static, so it holds the list by
    // shared pointer and not by reference to a local.
    TestRecorder::Hook() = [seen](TestRecorder& r, std::string_view call) {
        if (call != "OnEnable" || (r.label != "intro" && r.label != "traffic")) return;
        game::GameManager* gm = game::ReferenceManager::CurrentGameManager();
        game::UIController* hud = game::ReferenceManager::Instance()->UIController.Get();
        engine::Vector3 at = gm->CurrentVehicle->transform().position();
        // Career level 1 starts in the terminal's first bay.
        engine::Vector3 start =
            packages::City::Instance()->Resolve("BusTerminal/bay1").pose.position;
        bool placed = std::abs(at.z - start.z) < 1e-3f && std::abs(at.x - start.x) < 1e-3f;
        bool listening =
            hud->AnimSkipButton->GetComponent<engine::Button>()->onClick.ListenerCount() > 0;
        seen->push_back(r.label + (placed ? " placed" : " not-placed") +
                        (listening ? " skip" : " no-skip") + " cash " +
                        std::to_string(static_cast<int>(StaticVariables::LevelCashReward)));
    };
    LoadGamePlay(0, 0);
    // Vehicle placed and skip listened to before the intro starts; the cash
    // reward after it; the traffic last.
    ASSERT_EQ(seen->size(), 2u);
    EXPECT_EQ((*seen)[0], "intro placed skip cash -1");
    EXPECT_EQ((*seen)[1], "traffic placed skip cash 500");
    EXPECT_TRUE(Intro()->activeSelf());
    EXPECT_EQ(Script()->StopController.Get(), Stops());
    EXPECT_EQ(Script()->CurrentVehicle.Get(), Gm()->CurrentVehicle.Get());
    // Career level 1 has no fail reason of its own: nothing listens to the fail cut-scene.
    EXPECT_EQ(Script()->FailAnimation()->OnAnimComplete.ListenerCount(), 0u);
}

TEST_F(LevelScriptTest, StartStepMovesTheStopsListensStartsTheClockAndResetsThePathsASecondLater) {
    LoadGamePlay(0, 0);
    game::LevelGenericSettings* s = Settings();
    GameObject* pickPath = s->PathToPickUp.Get();
    Watch(pickPath, "pickpath");
    // Hidden here so that the reset, which switches it on, makes a change that can be seen.
    Gm()->FuelStationsIndicators->SetActive(false);
    s->PathToDrop->SetActive(true);  // shown: the reset must hide it
    Frames(1);

    game::StopController* stops = Stops();
    EXPECT_LT(engine::Vector3::Distance(stops->PickUpStop->transform().position(),
                                        s->PickStopPos->transform().position()),
              1e-4f);
    EXPECT_LT(engine::Vector3::Distance(stops->DropStop->transform().position(),
                                        s->DropStopPos->transform().position()),
              1e-4f);
    EXPECT_EQ(stops->OnPickAnimCompleteEvent.ListenerCount(), 1u);
    EXPECT_EQ(stops->OnDropAnimCompleteEvent.ListenerCount(), 1u);
    game::Timer* timer = game::ReferenceManager::Instance()->Timer.Get();
    // The full 180 is still there after one frame: the frame that starts the clock takes nothing
    // off it.
    EXPECT_FLOAT_EQ(timer->m_leftTime, 180.0f);
    EXPECT_TRUE(Hud()->TimerPanel->activeSelf());

    // Brackets the one-second delay: at 0.9 s the paths are untouched, at 1.1 s the reset is done.
    Seconds(0.9f);
    EXPECT_TRUE(s->PathToDrop->activeSelf());
    EXPECT_EQ(Count("pickpath.OnEnable"), 0);
    Seconds(0.2f);
    EXPECT_FALSE(s->PathToDrop->activeSelf());
    EXPECT_TRUE(Gm()->FuelStationsIndicators->activeSelf());
    // The path is already on, so it has to go off and on again to restart.
    EXPECT_EQ(coretest::CallsOf({"OnDisable", "OnEnable"}),
              (std::vector<std::string>{"pickpath.OnDisable", "pickpath.OnEnable"}));
    EXPECT_TRUE(pickPath->activeSelf());
}

TEST_F(LevelScriptTest, TheVehicleWaitsWithItsEngineOffUntilTheEngineStarts) {
    LoadGamePlay(0, 0);
    // Past the intro's six seconds, so the objective is up and can be dismissed.
    Seconds(7.0f);
    Hud()->ObjectivePanelOkPressed();
    // Reading the objective does not free the vehicle. Until the engine starts, the HUD offers the
    // engine's controls in place of the driving ones.
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(Hud()->EngineControls->activeSelf());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    StartEngine();
    EXPECT_FALSE(Kinematic());
    // A body that is no longer kinematic could still be pinned by constraints, so both are
    // checked.
    EXPECT_EQ(Gm()->CurrentVehicle_RB->constraints(), engine::RigidbodyConstraints::None);
    EXPECT_TRUE(Hud()->VehicleControls->activeSelf());
}

// ---- intro and skip -----------------------------------------------------------------------

TEST_F(LevelScriptTest, TheIntroEndsOnTheObjectivePanelOnceAndRestartsAShownPickUpPath) {
    LoadGamePlay(0, 0);
    Watch(Hud()->ObjectivePanel.Get(), "objective");
    Frames(1);
    Watch(Settings()->PathToPickUp.Get(), "pickpath");
    EXPECT_FALSE(MainCam()->enabled());
    EXPECT_TRUE(Hud()->AnimSkipButton->activeSelf());

    Seconds(2.0f);  // past the one-second path reset
    // Drops the reset's own off-and-on pair, which would look just like the restart expected at
    // the intro's end.
    CallLog().clear();
    // The real intro reports its end half a second before its six seconds are up.
    ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 4.0f));
    EXPECT_EQ(coretest::CallsOf({"OnDisable", "OnEnable"}),
              (std::vector<std::string>{"pickpath.OnDisable", "pickpath.OnEnable"}));
    EXPECT_FALSE(Hud()->ObjectivePanel->activeSelf());  // half a second later
    Seconds(0.55f);
    EXPECT_TRUE(Hud()->ObjectivePanel->activeSelf());
    EXPECT_EQ(Hud()->ObjectiveText->text, Settings()->LevelStartInst);
    // Runs on past the moment the intro switches itself off, to show that its end is not reported
    // a second time.
    Seconds(3.0f);
    EXPECT_EQ(Count("objective.OnEnable"), 1);
    EXPECT_FALSE(Intro()->activeSelf());
    EXPECT_TRUE(MainCam()->enabled());
}

TEST_F(LevelScriptTest, AHiddenPickUpPathStaysHiddenWhenTheIntroEnds) {
    LoadGamePlay(0, 0);
    Seconds(1.5f);  // the start's path reset has shown it
    GameObject* pickPath = Settings()->PathToPickUp.Get();
    pickPath->SetActive(false);
    Watch(pickPath, "pickpath");
    ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 5.0f));
    // Long enough for a late switch-on to reach the log as well.
    Seconds(1.0f);
    EXPECT_FALSE(pickPath->activeSelf());
    EXPECT_EQ(Count("pickpath.OnEnable"), 0);
}

TEST_F(LevelScriptTest, SkipDuringTheIntroShowsTheObjectiveOnceAndGivesTheCameraBack) {
    LoadGamePlay(0, 0);
    Watch(Hud()->ObjectivePanel.Get(), "objective");
    // Shared pointers, because the listeners stay on the intro rig and must not refer to locals
    // that are gone.
    auto beforeDisabling = std::make_shared<int>(0);
    auto completed = std::make_shared<int>(0);
    IntroRig()->BeforeDisablingAnimEvent.AddListener([beforeDisabling] { ++*beforeDisabling; });
    IntroRig()->OnAnimComplete.AddListener([completed] { ++*completed; });
    Seconds(2.0f);
    ASSERT_FALSE(MainCam()->enabled());

    Hud()->AnimSkipButton->GetComponent<engine::Button>()->Press();
    // No frame runs between the press and these checks: the skip takes effect within the press.
    EXPECT_FALSE(Intro()->activeSelf());
    EXPECT_TRUE(MainCam()->enabled());
    EXPECT_FALSE(Hud()->AnimSkipButton->activeSelf());
    // The Career form raises the before-disabling event itself and again on switching off.
    EXPECT_EQ(*beforeDisabling, 2);
    // A listener on the before-disabling event must bear being called twice on a skip; one on
    // OnAnimComplete runs once.
    EXPECT_EQ(*completed, 1);
    Seconds(0.55f);
    EXPECT_TRUE(Hud()->ObjectivePanel->activeSelf());
    Seconds(6.0f);  // past the intro's own end: nothing reports again
    EXPECT_EQ(Count("objective.OnEnable"), 1);
    EXPECT_EQ(*beforeDisabling, 2);
    EXPECT_EQ(*completed, 1);
}

TEST_F(LevelScriptTest, ASkipAfterTheIntroIsOverDoesNothing) {
    LoadGamePlay(0, 0);
    auto beforeDisabling = std::make_shared<int>(0);
    IntroRig()->BeforeDisablingAnimEvent.AddListener([beforeDisabling] { ++*beforeDisabling; });
    Seconds(6.5f);
    ASSERT_FALSE(Intro()->activeSelf());
    ASSERT_EQ(*beforeDisabling, 1);
    // Called directly, since the skip button is hidden once the intro has ended. An intro that
    // runs out raises the event once, and this late call must leave the count at 1.
    Script()->OnAnimSkipPressed();
    EXPECT_EQ(*beforeDisabling, 1);
}

TEST_F(LevelScriptTest, ALevelSwitchedOffDuringItsIntroShowsNoObjective) {
    LoadGamePlay(0, 0);
    Seconds(1.0f);
    // Switching the level off stops the intro too. That must give the camera back without passing
    // for a finished intro.
    Level()->SetActive(false);
    EXPECT_FALSE(Intro()->activeInHierarchy());
    EXPECT_TRUE(MainCam()->enabled());
    // Twice the half second between an intro's end and its objective, so a panel still due would
    // be up by now.
    Seconds(1.0f);
    EXPECT_FALSE(Hud()->ObjectivePanel->activeSelf());
}

// ---- pick-up, drop and the plain completion ---------------------------------------------

TEST_F(LevelScriptTest, PickUpSwitchesThePathAndTheDropEndsOnTheCompletePanel) {
    LoadGamePlay(0, 0);
    Seconds(6.5f);
    Hud()->ObjectivePanelOkPressed();
    game::LevelGenericSettings* s = Settings();

    // The event swaps the two paths at once but leaves the next objective for half a second later,
    // so the panel is checked on both sides of the wait.
    Stops()->OnPickAnimCompleteEvent.Invoke();
    EXPECT_FALSE(s->PathToPickUp->activeSelf());
    EXPECT_TRUE(s->PathToDrop->activeSelf());
    EXPECT_FALSE(Hud()->ObjectivePanel->activeSelf());
    Seconds(0.55f);
    EXPECT_TRUE(Hud()->ObjectivePanel->activeSelf());
    EXPECT_EQ(Hud()->ObjectiveText->text, s->OnPickUpCompleteInst);
    Hud()->ObjectivePanelOkPressed();

    StartEngine();
    ASSERT_FALSE(Kinematic());
    ASSERT_FALSE(Hud()->CompletePanel->activeSelf());
    // Career level 1 plays nothing between the drop and the panel: the vehicle is held and the
    // panel is up before Invoke returns.
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    EXPECT_EQ(Hud()->LvlCompText->text, s->LevelCompleteInst);
}

// ---- check points -----------------------------------------------------------------------

TEST_F(LevelScriptTest, ACheckPointLevelCompletesWithAllCheckPointsAndFailsWithOneMissing) {
    // Two rounds against a total of 2: with 2 collected the drop completes the level, with 1 it
    // fails. Each round writes the template and loads the level afresh.
    for (int collected : {2, 1}) {
        UseTestScript(LevelRow{.holdStopTriggers = true, .checkPoints = true},
                      R"({"totalCheckPoints": 2, "AfterPickUpCheckPoinInd": {"object": "After"}})");
        // Works on the copy just written and adds the inactive child named After, which the
        // script's AfterPickUpCheckPoinInd field refers to.
        CopyTemplate("levels/test/TestLevel", "levels/test/TestLevel", "\"components\": [",
                     R"("children": [{"name": "After", "active": false}], "components": [)");
        LoadGamePlay(0, 0);
        Frames(1);
        EXPECT_EQ(StaticVariables::totalCheckPoints, 2);
        EXPECT_EQ(Hud()->CheckPointTxt->text, "00 / 02");
        // Both stop triggers wait for the template to open them.
        EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
        EXPECT_FALSE(Stops()->DropTrigger->activeSelf());
        Script()->OnAnimSkipPressed();
        Seconds(0.6f);
        Hud()->ObjectivePanelOkPressed();

        StaticVariables::currentCheckPoints = 1;  // as the vehicle's contact handler counts them
        // Opened by hand so that the pick-up has to close it again. Left closed, the check below
        // would pass without the level doing anything.
        Stops()->DropTrigger->SetActive(true);
        Stops()->OnPickAnimCompleteEvent.Invoke();
        EXPECT_TRUE(Level()->transform().Find("After")->activeSelf());
        EXPECT_FALSE(Stops()->DropTrigger->activeSelf());
        StaticVariables::currentCheckPoints = collected;
        StartEngine();
        ASSERT_FALSE(Kinematic());

        Stops()->OnDropAnimCompleteEvent.Invoke();
        EXPECT_TRUE(Kinematic());
        // The two expectations mirror each other: in either round one of the panels shows and the
        // other does not.
        EXPECT_EQ(Hud()->CompletePanel->activeSelf(), collected == 2) << collected;
        EXPECT_EQ(Hud()->FailReason_CheckPointMissed->activeSelf(), collected == 1) << collected;
    }
}

// ---- celebration ----------------------------------------------------------------------------

TEST_F(LevelScriptTest, CelebrationCirclesTheVehicleThenPlaysTheCompletionCutSceneThenThePanel) {
    UseTestScript(LevelRow{.completion = LevelRow::Completion::Celebration});
    LoadGamePlay(0, 0);
    // Set after loading and before the drop. Both values are read back below, 3 as the cut-scene's
    // life time and 25 as the rotator's y, which shows that the script hands its fields on.
    Script()->LevelCompAnimLifeTime = 3;
    Script()->rotateDegreesPerSecond = {0, 25, 0};
    // Gives the level a sound of its own, so that the muting at the drop can be seen.
    auto* levelSound = Level()->AddComponent<engine::AudioSource>();
    Seconds(1.0f);
    Script()->OnAnimSkipPressed();
    Seconds(1.0f);
    Hud()->ObjectivePanelOkPressed();
    StartEngine();
    ASSERT_FALSE(Kinematic());

    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(levelSound->mute());
    auto* follow = Gm()->CompCam->GetComponent<packages::SmoothFollow>();
    EXPECT_FLOAT_EQ(follow->distance, 6);
    EXPECT_FLOAT_EQ(follow->height, 3);
    EXPECT_FLOAT_EQ(follow->heightDamping, 2);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 2);
    // The celebration uses the vehicle's FailCamTarget as well. The target turns by 25 degrees a
    // second, and the camera that follows it circles the vehicle.
    GameObject* target =
        Gm()->CurrentVehicle->GetComponent<game::VehicleComponents>()->FailCamTarget.Get();
    EXPECT_EQ(follow->target.Get(), target);
    auto* rotator = target->GetComponent<packages::AutoMoveAndRotate>();
    EXPECT_TRUE(rotator->enabled());
    EXPECT_FLOAT_EQ(rotator->rotateDegreesPerSecond.y, 25);

    // The cut-scene is due one second after the drop: still off at 0.95 s, on at 1.05 s.
    Seconds(0.95f);
    EXPECT_FALSE(Gm()->LevelCompAnim->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(Gm()->LevelCompAnim->activeSelf());
    EXPECT_TRUE(Gm()->HappyPassengers->activeSelf());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    EXPECT_FLOAT_EQ(Script()->CompletionAnimation()->AnimLifeTime, 3);
    // The completion cut-scene reports its end half a second before its life time.
    Seconds(2.3f);
    // With a life time of 3 the end is due 2.5 s after the cut-scene came on. The first wait of
    // 2.3 s stops short of it, and 0.3 s more goes past it.
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
    Seconds(0.3f);
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
    EXPECT_EQ(Hud()->LvlCompText->text, Settings()->LevelCompleteInst);
}

// ---- finish routine -----------------------------------------------------------------------

TEST_F(LevelScriptTest, FinishRoutineFadesToTheFinishAnimationAndLaterToThePanel) {
    UseTestScript(LevelRow{.completion = LevelRow::Completion::FinishRoutine});
    LoadGamePlay(0, 0);
    auto* script = Script<TestLevelScript>();
    // Filled in after loading, so the script has to ask for the two objects when the finish begins
    // and not when it is created.
    script->display = GameObject::Create("FinishDisplay");
    script->finishAnim = GameObject::Create("FinishAnim");
    script->display->SetActive(false);
    script->finishAnim->SetActive(false);
    Seconds(6.5f);
    Hud()->ObjectivePanelOkPressed();
    StartEngine();
    ASSERT_FALSE(Kinematic());

    script->TriggerLevelComplete();
    EXPECT_TRUE(Kinematic());
    EXPECT_FALSE(Hud()->VehicleControls->activeSelf());
    EXPECT_TRUE(script->display->activeSelf());
    // The finish animation is due half a second after the display: still off at 0.45 s, on at 0.55
    // s.
    Seconds(0.45f);
    EXPECT_FALSE(script->finishAnim->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(script->finishAnim->activeSelf());

    // The template calls this at the end of its finish animation.
    script->OnCompleteAnimFinish();
    // The panel is due between 0.2 s and 0.3 s after the finish animation reports its end.
    Seconds(0.2f);
    EXPECT_FALSE(Hud()->CompletePanel->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(Hud()->CompletePanel->activeSelf());
}

// ---- the fail path ------------------------------------------------------------------------

TEST_F(LevelScriptTest, TheFailCutSceneEndsOnTheLevelsReason) {
    UseTestScript(LevelRow{.failReason = LevelRow::FailReason::HurdleHit});
    LoadGamePlay(0, 0);
    // A row with a fail reason makes the script listen to the fail cut-scene. Career level 1 has
    // no reason, and the creation test finds no listener there.
    ASSERT_EQ(Script()->FailAnimation()->OnAnimComplete.ListenerCount(), 1u);
    Seconds(6.5f);
    Hud()->ObjectivePanelOkPressed();
    StartEngine();

    // As the contact handler raises it.
    Script()->FailAnimation()->AnimLifeTime = 5;
    Gm()->LevelFailAnim->SetActive(true);
    // With a life time of 5 the cut-scene reports its end at 4.5 s. At 4.4 s the vehicle is still
    // free and no reason shows; at 4.6 s both have changed.
    Seconds(4.4f);
    EXPECT_FALSE(Kinematic());
    EXPECT_FALSE(Hud()->FailReason_HurdleHit->activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(Hud()->FailReason_HurdleHit->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_OutOfTime->activeSelf());
    // The reason is switched on first, and this wait covers the delay until the fail panel shows.
    Seconds(0.6f);
    EXPECT_TRUE(Hud()->FailPanel->activeInHierarchy());
}

TEST_F(LevelScriptTest, EveryReasonShowsItsOwnFailPanel) {
    using R = LevelRow::FailReason;
    using Hud = game::UIController;
    // Pairs a reason with a way to reach its panel. It holds a getter and not the object because
    // the table is built before the first load, and the HUD is looked up again after each one.
    struct Case {
        R reason;
        GameObject* (*panel)(Hud&);
    };
    // A new fail reason needs an entry here: both loops run over this table, so a reason left out
    // would go untested without any failure.
    const Case cases[] = {
        {R::VehicleDamaged, [](Hud& h) { return h.FailReason_VehicleDamaged.Get(); }},
        {R::RaceLost, [](Hud& h) { return h.FailReason_RaceLost.Get(); }},
        {R::OutOfFuel, [](Hud& h) { return h.FailReason_OutOfFuel.Get(); }},
        {R::OutOfTime, [](Hud& h) { return h.FailReason_OutOfTime.Get(); }},
        {R::HurdleHit, [](Hud& h) { return h.FailReason_HurdleHit.Get(); }},
        {R::PoliceAlert, [](Hud& h) { return h.FailReason_PoliceAlert.Get(); }},
        {R::LeftConvoy, [](Hud& h) { return h.FailReason_LeftConvoy.Get(); }},
        {R::CheckPointMissed, [](Hud& h) { return h.FailReason_CheckPointMissed.Get(); }},
        {R::OverSpeed, [](Hud& h) { return h.FailReason_OverSpeed.Get(); }},
    };
    for (const Case& c : cases) {
        UseTestScript(LevelRow{.failReason = c.reason});
        LoadGamePlay(0, 0);
        Frames(1);
        StartEngine();
        ASSERT_FALSE(Kinematic());
        Script()->OnLevelFail();
        // Written in full because the local alias Hud hides the fixture's method of that name.
        game::UIController& hud = *LevelFixture::Hud();
        int shown = 0;
        // Counts the panels that are on across the whole table. The reason's own panel being on
        // and a count of 1 together show that no other one is.
        for (const Case& other : cases) shown += other.panel(hud)->activeSelf() ? 1 : 0;
        EXPECT_TRUE(c.panel(hud)->activeSelf()) << static_cast<int>(c.reason);
        EXPECT_EQ(shown, 1) << static_cast<int>(c.reason);
        EXPECT_TRUE(Kinematic());
    }
}

TEST_F(LevelScriptTest, ALevelWithoutSettingsSaysSoAndDoesNotRun) {
    // This template carries the level script and no settings component.
    WriteTemplate(
        "levels/test/Bare",
        R"({"name": "Bare", "active": false, "components": [{"type": "LevelCareer01"}]})");
    SetCareerLevel(0, "levels/test/Bare");
    // Has to exist before the load, since the message comes while the level is being loaded.
    engine::LogCapture log;
    LoadGamePlay(0, 0);
    EXPECT_TRUE(log.Contains("LevelCareer01 on 'Bare' needs a LevelGenericSettings component"));
    // A level that runs shows its timer within the first frame, so a second without one shows that
    // the start step did not go ahead.
    Seconds(1.0f);
    EXPECT_FALSE(Hud()->TimerPanel->activeSelf());
}

}  // namespace

// Registers the script under the name that UseTestScript writes into the template, so the two
// strings have to match. Naming the base lets a template set inherited fields by name, as the
// check-point test does with totalCheckPoints.
KERBSIDE_COMPONENT(TestLevelScript, "TestLevelScript") {
    type.Base<game::CareerLevelScript>();
}
