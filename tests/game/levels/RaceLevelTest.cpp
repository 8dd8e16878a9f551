/*
 * Plays a race level from its intro to a win or a loss and checks the result through the panels,
 * the opponent's mover and the check point counters in StaticVariables. The tests fire the finish
 * trigger's event and the mover's path-complete event directly, so none waits for a whole lap.
 * Order matters: intro, objective panel and engine start come before the countdown, and both check
 * points have to be counted before the finish gives a win.
 */
#include "game/levels/RaceLevel.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"
#include "packages/movers/WaypointMover.h"
#include "support/RaceFixture.h"

namespace {

using engine::GameObject;
using game::StaticVariables;

// Career level 20 on its template: the countdown, the opponent, the check
// points in order and the three ways a race ends.
class RaceLevelTest : public testing_support::RaceFixture {
protected:
    // The level index counts from zero, so 19 loads LevelCareer20. A failed ASSERT here keeps the
    // test body from running, so the tests can use Race() without a null check.
    void SetUp() override {
        LevelFixture::SetUp();
        LoadGamePlay(0, 19);
        ASSERT_NE(Level(), nullptr);
        ASSERT_EQ(Level()->name, "LevelCareer20");
        ASSERT_NE(Race(), nullptr);
    }
    game::RaceLevel* Race() { return Script<game::RaceLevel>(); }
    // Looked up on each call, with no null check. One test calls it after Opponent_A has been
    // hidden, so Find has to return inactive objects too.
    packages::WaypointMover* Mover() {
        return Find("Opponent_A/Saloon")->GetComponent<packages::WaypointMover>();
    }
    void CrossTheFinish() {
        Find("FinishParking/Trigger")->GetComponent<game::TriggerControl>()->FireEvent();
    }
};

TEST_F(RaceLevelTest, WaitsForTheCountdownThenSendsTheOpponentOff) {
    Frames(1);
    EXPECT_FALSE(Shown(Gm()->StopControl));
    EXPECT_EQ(StaticVariables::totalCheckPoints, 2);
    EXPECT_TRUE(Shown(Hud()->CheckPointPanel));
    EXPECT_FALSE(Mover()->enabled());
    ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
    Seconds(0.6f);
    Hud()->ObjectivePanelOkPressed();
    StartEngine();
    EXPECT_TRUE(Shown(Hud()->RaceCountDownPanel));
    EXPECT_FALSE(Shown(Hud()->VehicleControls));
    // The countdown has to end between 2.5 and 3.5 seconds after StartEngine returns: the opponent
    // still waits here, and the panel then gets one more second to go.
    Seconds(2.5f);
    EXPECT_FALSE(Mover()->enabled());
    ASSERT_TRUE(RunUntil([&] { return !Shown(Hud()->RaceCountDownPanel); }, 1.0f));
    EXPECT_TRUE(Shown(Hud()->VehicleControls));
    EXPECT_TRUE(Mover()->enabled());
    // The mover's speed holds a lap time in seconds, not a velocity, so a larger value means a
    // slower opponent.
    EXPECT_GE(Mover()->speed, Race()->RaceLapTime_Min);
    EXPECT_LE(Mover()->speed, Race()->RaceLapTime_Max);
    GameObject* path = Find("OpponentPath_A");
    ASSERT_GT(path->transform().childCount(), 100);  // about 2 km of lane, a point every 6 m
    // It drives its lane at the drawn lap time: about 2 km in that many seconds.
    engine::Vector3 start = Find("Opponent_A/Saloon")->transform().position();
    // A lane of 2000 m at a lap time of 100, for example, gives 5 * 2000 / 100 = 100 m. The
    // distance is measured in a straight line, so a bend near the start would shorten it.
    Seconds(5);
    float driven = (Find("Opponent_A/Saloon")->transform().position() - start).Magnitude();
    EXPECT_GT(driven, 5 * 1900 / Race()->RaceLapTime_Max);
    EXPECT_LT(driven, 5 * 2100 / Race()->RaceLapTime_Min);
}

TEST_F(RaceLevelTest, CheckPointsShowOneAtATimeAndTheFinishWins) {
    StartRace();
    EXPECT_TRUE(Shown(Find("CheckPoints/CheckPoint1")));
    EXPECT_FALSE(Shown(Find("CheckPoints/CheckPoint2")));
    DriveThrough("CheckPoints/CheckPoint1");
    EXPECT_EQ(StaticVariables::currentCheckPoints, 1);
    EXPECT_FALSE(Shown(Find("CheckPoints/CheckPoint1")));
    EXPECT_TRUE(Shown(Find("CheckPoints/CheckPoint2")));
    EXPECT_FALSE(Shown(Find("FinishParking")));
    DriveThrough("CheckPoints/CheckPoint2");
    EXPECT_EQ(StaticVariables::currentCheckPoints, 2);
    EXPECT_TRUE(Shown(Find("FinishParking")));
    CrossTheFinish();
    EXPECT_TRUE(Race()->RaceWon);
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(Shown(Find("Opponent_A")));
    ASSERT_TRUE(RunUntil([&] { return Shown(Hud()->CompletePanel); }, 7.0f));
    EXPECT_TRUE(Shown(Find("HappyPassengers")));
    EXPECT_EQ(Hud()->LvlCompText->text,
              Level()->GetComponent<game::LevelGenericSettings>()->LevelCompleteInst);
    // The opponent arriving afterwards changes nothing.
    Mover()->onPathComplete.Invoke();
    // The losing tests see the fail panel after this same wait, so its absence here shows that the
    // late arrival was ignored.
    Seconds(0.6f);
    EXPECT_FALSE(Shown(Hud()->FailPanel));
    EXPECT_FALSE(Shown(Hud()->FailReason_RaceLost));
}

TEST_F(RaceLevelTest, TheOpponentFinishingFirstLosesTheRace) {
    StartRace();
    DriveThrough("CheckPoints/CheckPoint1");
    Mover()->onPathComplete.Invoke();
    Seconds(0.6f);
    EXPECT_TRUE(Shown(Hud()->FailPanel));
    EXPECT_TRUE(Shown(Hud()->FailReason_RaceLost));
    EXPECT_EQ(Hud()->FailReason_RaceLost->GetComponent<engine::Text>()->text, "Race lost");
    EXPECT_TRUE(Gm()->CurrentVehicle_RB->isKinematic());
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

TEST_F(RaceLevelTest, AFinishWithACheckPointMissedIsARaceLost) {
    StartRace();
    DriveThrough("CheckPoints/CheckPoint1");
    // The finish reached with the second check point not taken.
    Find("FinishParking")->SetActive(true);
    CrossTheFinish();
    EXPECT_FALSE(Race()->RaceWon);
    Seconds(0.6f);
    EXPECT_TRUE(Shown(Hud()->FailReason_RaceLost));
    // With one of two check points counted, the finish reports a lost race and not the separate
    // missed check point reason.
    EXPECT_FALSE(Shown(Hud()->FailReason_CheckPointMissed));
    EXPECT_FALSE(Shown(Find("FinishParking")));
    Seconds(1);
    EXPECT_FALSE(Shown(Hud()->CompletePanel));
}

}  // namespace
