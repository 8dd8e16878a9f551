/*
 * Checks how a level compares the speedometer reading with a warning limit and a speed limit, and
 * what the panels show on each side of both. A test writes a reading, lets one frame pass and
 * looks at the result. Drive() has to come first wherever the check should act, since CheckSpeed
 * turns true only once the intro is over. Changes to the limit fields are made before the first
 * frame, which converts or replaces the values in place.
 */
#include "game/levels/SpeedLimitLevel.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "game/vehicle/SpeedMeterController.h"
#include "support/LevelFixture.h"

namespace {

using game::StaticVariables;

// Career level 15 on its template. The speedometer is held still and its
// reading set by hand, so each case drives at exactly the speed it names.
class SpeedLimitLevelTest : public testing_support::LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        LoadGamePlay(0, 14);
        ASSERT_NE(Level(), nullptr);
        ASSERT_EQ(Level()->name, "LevelCareer15");
        ASSERT_NE(Limit(), nullptr);
        // Left enabled, the meter could write its own reading over the speeds the tests set.
        Meter()->SetEnabled(false);
    }
    game::SpeedLimitLevel* Limit() { return Script<game::SpeedLimitLevel>(); }
    game::SpeedMeterController* Meter() {
        return dynamic_cast<game::SpeedMeterController*>(
            game::ReferenceManager::Instance()->SpeedMeterController.Get());
    }
    // A null reference counts as not shown, so an EXPECT_FALSE on this also passes when the object
    // is missing. A panel under a hidden parent counts as not shown too.
    bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Through the intro and the objective: the check is live and the engine on.
    void Drive() {
        // A reading left from before, such as the 90 set during the intro, would break the limit
        // as soon as the check went live.
        Meter()->currentSpeed = 0;
        // A failed ASSERT in a helper returns from the helper only, and the calling test carries
        // on.
        ASSERT_TRUE(RunUntil([&] { return Limit()->CheckSpeed; }, 7.0f));
        Seconds(0.6f);
        Hud()->ObjectivePanelOkPressed();
        StartEngine();
    }
    void DriveAt(float speed) {
        Meter()->currentSpeed = speed;
        Frames(1);
    }
};

TEST_F(SpeedLimitLevelTest, ShowsTheLimitAndWarnsCloseToIt) {
    Frames(1);
    EXPECT_FLOAT_EQ(Limit()->SpeedLimit, 30.0f);
    EXPECT_FLOAT_EQ(Limit()->WarningLimit, 26.0f);
    ASSERT_TRUE(Shown(Hud()->SpeedMeterLimitObj));
    EXPECT_EQ(
        Hud()->SpeedMeterLimitObj->transform().Find("Value")->GetComponent<engine::Text>()->text,
        "30");
    // No check while the intro plays.
    DriveAt(90);
    EXPECT_FALSE(Shown(Hud()->SpeedLimitExceededPanel));
    EXPECT_FALSE(Shown(Hud()->SpeedLimitWarningPanel));
    Drive();
    DriveAt(25.9f);
    EXPECT_FALSE(Shown(Hud()->SpeedLimitWarningPanel));
    DriveAt(26);
    EXPECT_TRUE(Shown(Hud()->SpeedLimitWarningPanel));
    // The two limits differ at equality: 26 already warns, while 30 is still allowed.
    DriveAt(30);  // at the limit is not over it
    EXPECT_TRUE(Limit()->CheckSpeed);
    DriveAt(20);
    EXPECT_FALSE(Shown(Hud()->SpeedLimitWarningPanel));
}

TEST_F(SpeedLimitLevelTest, GoingOverTheLimitFailsWithOverSpeed) {
    Drive();
    DriveAt(30.2f);
    EXPECT_FALSE(Limit()->CheckSpeed);
    EXPECT_TRUE(Shown(Hud()->SpeedLimitExceededPanel));
    // The text matches the limit plus one, 30 + 1, and not the reading of 30.2.
    EXPECT_EQ(Hud()->SpeedValueExcTxt->text, "31");
    EXPECT_TRUE(Shown(Gm()->LevelFailAnim));
    // The warning keeps the state it had when the limit broke.
    EXPECT_TRUE(Shown(Hud()->SpeedLimitWarningPanel));
    // Dropping to 10 would clear the warning while the check is live. It stays because breaking
    // the limit has turned CheckSpeed off.
    DriveAt(10);
    EXPECT_TRUE(Shown(Hud()->SpeedLimitWarningPanel));
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->FailPanel); }, 4.0f));
    EXPECT_TRUE(Shown(Hud()->FailReason_OverSpeed));
    EXPECT_EQ(Hud()->FailReason_OverSpeed->GetComponent<engine::Text>()->text,
              "Over the speed limit");
    EXPECT_FALSE(Shown(Hud()->SpeedLimitExceededPanel));
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

TEST_F(SpeedLimitLevelTest, ReversingNeverBreaksTheLimit) {
    Drive();
    // The sign counts: -90 lies below both limits, though its size is three times the speed limit.
    DriveAt(-90);
    Seconds(1);
    EXPECT_TRUE(Limit()->CheckSpeed);
    EXPECT_FALSE(Shown(Hud()->SpeedLimitWarningPanel));
    EXPECT_FALSE(Shown(Gm()->LevelFailAnim));
}

// The documented defaults: a limit given for a speedometer that reads 1/0.38125
// of the vehicle's speed.
TEST_F(SpeedLimitLevelTest, ConvertsTheLimitToTheVehiclesUnits) {
    Limit()->SpeedLimit = 30.5f;
    Limit()->WarningLimit = 24.37f;
    Limit()->SpeedLimitFactor = 0.38125f;
    Frames(1);
    EXPECT_NEAR(Limit()->SpeedLimit, 11.628125f, 1e-4f);
    EXPECT_NEAR(Limit()->WarningLimit, 9.291062f, 1e-4f);
    Drive();
    // 11.7 is over the converted limit, 30.5 * 0.38125 = 11.628, but far below the unconverted
    // 30.5. The text is still in speedometer units, 30.5 + 1 = 31.5.
    DriveAt(11.7f);
    EXPECT_EQ(Hud()->SpeedValueExcTxt->text, "31.5");
}

TEST_F(SpeedLimitLevelTest, SwitchedOffTheLimitIsOutOfReachButTheWarningStays) {
    Limit()->OffSpeedLimit = true;
    Frames(1);
    EXPECT_FLOAT_EQ(Limit()->SpeedLimit, 900.0f);
    EXPECT_FLOAT_EQ(Limit()->WarningLimit, 26.0f);
    Drive();
    // 300 is ten times the usual limit but below the 900 that replaces it, and it is well over the
    // unchanged warning limit of 26.
    DriveAt(300);
    EXPECT_TRUE(Limit()->CheckSpeed);
    EXPECT_TRUE(Shown(Hud()->SpeedLimitWarningPanel));
    EXPECT_FALSE(Shown(Gm()->LevelFailAnim));
}

TEST_F(SpeedLimitLevelTest, CompletingTheDropEarnsTheThirdStar) {
    Drive();
    DriveAt(25);
    // The pick and drop events are fired by hand, so no stop has to be reached. The star is
    // checked just before the drop to show that the drop is what earns it.
    Stops()->OnPickAnimCompleteEvent.Invoke();
    Seconds(0.6f);
    Hud()->ObjectivePanelOkPressed();
    EXPECT_FALSE(StaticVariables::star_3_Earned);
    Stops()->OnDropAnimCompleteEvent.Invoke();
    EXPECT_TRUE(StaticVariables::star_3_Earned);
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_TRUE(Shown(Hud()->CompletePanel));
    EXPECT_EQ(Hud()->LvlCompText->text,
              Level()->GetComponent<game::LevelGenericSettings>()->LevelCompleteInst);
}

}  // namespace
