/*
 * Plays Career level 30 up to its drop and checks the speed limit and the four check points, three
 * before the pick-up and one after it. The bus is set down on the gates, and the pick-up and the
 * drop are events raised by hand, so the order of calls in a test is the route driven. Gates open
 * the stops' triggers and raise the count in StaticVariables, and the drop judges that count: 4 of
 * 4 completes with the third star, 3 of 4 fails.
 */
#include "game/levels/LevelCareer30.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/SpeedMeterController.h"
#include "packages/roads/RouteLine.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 30 on its real template, in the city: the speed limit and the
// check points of both legs.
class LevelCareer30Test : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Takes the level's own number, unlike LoadGamePlay, whose index starts at zero.
        PlayCareerLevel(30);
        ASSERT_NE(Limit(), nullptr);
    }
    game::LevelCareer30* Limit() { return Script<game::LevelCareer30>(); }
    game::SpeedMeterController* Meter() {
        return dynamic_cast<game::SpeedMeterController*>(
            game::ReferenceManager::Instance()->SpeedMeterController.Get());
    }
    bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    // i counts the chain's children from zero, so the order of the children in the template is the
    // order of the gates.
    GameObject* Gate(const char* chain, int i) {
        return Level()->transform().Find(chain)->transform().GetChild(i);
    }
    void DriveInto(GameObject* gate) {
        Gm()->SetVehiclePosition(gate);
        // The bus jumps onto the gate; these frames let the contact be noticed before the caller
        // reads the counts.
        Frames(3);
    }
    // The stop controller's end of the pick-up: it opens the drop, the level holds it.
    void PickUp() {
        // Opened before the event is raised, so the level finds it on and has something to close.
        // The gate after the pick-up opens it again.
        Stops()->DropTrigger->SetActive(true);
        Stops()->OnPickAnimCompleteEvent.Invoke();
        Frames(2);
        // The objective shows again half a second after a pick-up, so this waits just past that
        // before dismissing it.
        Seconds(0.6f);
        Hud()->ObjectivePanelOkPressed();
    }
    void AllGatesBeforeThePickUp() {
        for (int i = 0; i < 3; ++i) DriveInto(Gate("CheckPointsToPickUp", i));
    }
};

TEST_F(LevelCareer30Test, ShowsTheLimitAndTheCheckPointsWithTheStopsHeld) {
    EXPECT_TRUE(Limit()->CheckSpeed);
    EXPECT_FLOAT_EQ(Limit()->SpeedLimit, 60.0f);
    ASSERT_TRUE(Shown(Hud()->SpeedMeterLimitObj));
    EXPECT_EQ(
        Hud()->SpeedMeterLimitObj->transform().Find("Value")->GetComponent<engine::Text>()->text,
        "60");
    EXPECT_EQ(SV::totalCheckPoints, 4);
    EXPECT_EQ(Hud()->CheckPointTxt->text, "00 / 04");
    EXPECT_FALSE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_FALSE(Stops()->DropTrigger->activeSelf());
    EXPECT_TRUE(game::ReferenceManager::Instance()->CreateAI->enabled());
    // The path leads to the first check point.
    auto* settings = Limit()->Settings();
    EXPECT_EQ(settings->PathToPickUp->GetComponent<packages::RouteLine>()->place,
              "CheckStationNorth/gate");
}

TEST_F(LevelCareer30Test, GoingOverTheLimitOnTheWayFailsWithOverSpeed) {
    AllGatesBeforeThePickUp();
    // Switched off first so that the meter's own update cannot replace the speed written on the
    // next line.
    Meter()->SetEnabled(false);
    // Half a unit over the limit of 60 is enough to fail, and the panel rounds it up to 61.
    Meter()->currentSpeed = 60.5f;
    Frames(1);
    EXPECT_FALSE(Limit()->CheckSpeed);
    EXPECT_TRUE(Shown(Hud()->SpeedLimitExceededPanel));
    EXPECT_EQ(Hud()->SpeedValueExcTxt->text, "61");
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->FailPanel); }, 4.0f));
    EXPECT_TRUE(Shown(Hud()->FailReason_OverSpeed));
    EXPECT_FALSE(Shown(Hud()->FailReason_CheckPointMissed));
    EXPECT_EQ(Hud()->FailReason_OverSpeed->GetComponent<engine::Text>()->text,
              "Over the speed limit");
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

TEST_F(LevelCareer30Test, ADropWithACheckPointMissedFailsAsCheckPointMissed) {
    // Past the Ring Road's check point, straight on to Kings Avenue's.
    DriveInto(Gate("CheckPointsToPickUp", 0));
    DriveInto(Gate("CheckPointsToPickUp", 2));
    // The last gate before the pick-up opens it although the middle one was passed by.
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    PickUp();
    DriveInto(Gate("AfterPickUpCheckPoints", 0));
    EXPECT_TRUE(Stops()->DropTrigger->activeSelf());
    // Two gates before the pick-up and one after it make 3 of 4. The drop is open all the same: a
    // missed gate is judged when the drop completes.
    EXPECT_EQ(SV::currentCheckPoints, 3);
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(SV::star_3_Earned);
    // The reason is set at once; the panel shows a moment later.
    ASSERT_TRUE(Hud()->FailReason_CheckPointMissed->activeSelf());
    EXPECT_FALSE(Hud()->FailReason_OverSpeed->activeSelf());
    EXPECT_EQ(Hud()->FailReason_CheckPointMissed->GetComponent<engine::Text>()->text,
              "Checkpoint missed");
    Seconds(0.6f);
    EXPECT_TRUE(Shown(Hud()->FailPanel));
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

TEST_F(LevelCareer30Test, EveryCheckPointUnderTheLimitCompletesWithTheThirdStar) {
    AllGatesBeforeThePickUp();
    PickUp();
    DriveInto(Gate("AfterPickUpCheckPoints", 0));
    EXPECT_EQ(SV::currentCheckPoints, 4);
    // The fourth gate alone does not earn the star; it comes with the drop event.
    EXPECT_FALSE(SV::star_3_Earned);
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(SV::star_3_Earned);
    // Completion shows its panel within the event, while the fail above needs a moment.
    EXPECT_TRUE(Shown(Hud()->CompletePanel));
    EXPECT_FALSE(Shown(Hud()->FailPanel));
}

}  // namespace
