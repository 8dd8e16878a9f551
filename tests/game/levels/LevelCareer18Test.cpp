/*
 * Plays level 18, where the single pick-up stop is used twice before the drop opens. Begin takes a
 * test through the load, the intro and the first objective until the first passenger is shown, and
 * PickUpDone then ends a pick-up without its cut-scene. PickCounter decides what each end does:
 * the first moves the stop, the second opens the drop, and a further one is counted without other
 * effect. The last test checks the message for a passenger index past the end of the list.
 */
#include "game/levels/LevelCareer18.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/levels/LevelGenericSettings.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/LevelFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// Career level 18 on its real template: a passenger at each of two pick-ups.
class LevelCareer18Test : public testing_support::LevelFixture {
protected:
    game::LevelCareer18* Level18() { return Script<game::LevelCareer18>(); }
    game::LevelGenericSettings* Settings() {
        return Level()->GetComponent<game::LevelGenericSettings>();
    }
    // The at call throws on a bad index, so a list that is too short fails the test and is not
    // read past its end.
    bool Shown(size_t passenger) {
        return Stops()->RickshawPassengers.at(passenger)->gameObject()->activeSelf();
    }
    // The stop controller's end of a pick-up, as its cut-scene's end raises it.
    void PickUpDone() {
        // After the call, 0.6 seconds pass so that the next objective has time to open.
        Stops()->Action_OnPickUpAnimComplete();
        Seconds(0.6f);
    }
    // The steps keep this order because the passenger appears about two seconds after the intro,
    // and part of that time is spent on the objective.
    void Begin() {
        LoadGamePlay(0, 17);
        ASSERT_NE(Level18(), nullptr);
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
        Seconds(0.6f);
        Hud()->ObjectivePanelOkPressed();
        // The first passenger is there before the bus can be.
        ASSERT_TRUE(RunUntil([&] { return Shown(0); }, 2.5f));
    }
};

TEST_F(LevelCareer18Test, OnePassengerWaitsAtTheFirstStopOnceTheDriveBegins) {
    LoadGamePlay(0, 17);
    ASSERT_NE(Level18(), nullptr);
    Frames(1);
    EXPECT_TRUE(Stops()->ExtraPickStops);
    EXPECT_EQ(Level18()->PickCounter, 0);
    ASSERT_EQ(Stops()->RickshawPassengers.size(), 2u);
    // The list is filled from the start, but its passengers are still hidden.
    EXPECT_FALSE(Shown(0));
    ASSERT_TRUE(RunUntil([&] { return !Hud()->AnimSkipButton->activeSelf(); }, 7.0f));
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_FALSE(Level18()->PathToPickUp2->activeSelf());
    // The samples bracket a two-second delay after the intro: hidden at 1.9 seconds, shown at 2.1.
    Seconds(1.9f);
    EXPECT_FALSE(Shown(0));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(LevelCareer18Test, TheFirstPickUpMovesTheStopOnAndTheSecondOpensTheDrop) {
    Begin();
    GameObject* second = Level18()->PickStopPos2.Get();
    // The stop has to start far from the second place, or the later match would not prove that it
    // moved.
    ASSERT_GT(engine::Vector3::Distance(second->transform().position(),
                                        Stops()->PickUpStop->transform().position()),
              50.0f);

    PickUpDone();
    EXPECT_EQ(Level18()->PickCounter, 1);
    EXPECT_LT(engine::Vector3::Distance(second->transform().position(),
                                        Stops()->PickUpStop->transform().position()),
              0.01f);
    EXPECT_FALSE(Settings()->PathToPickUp->activeSelf());
    EXPECT_TRUE(Level18()->PathToPickUp2->activeSelf());
    EXPECT_FALSE(Settings()->PathToDrop->activeSelf());
    // The same trigger serves both pick-ups, so it has to be open again after the first.
    EXPECT_TRUE(Stops()->PickUpTrigger->activeSelf());
    EXPECT_TRUE(Shown(1));
    // One passenger is still waiting, so the seating flag stays false and the drop stays shut.
    EXPECT_FALSE(SV::AllPassengersSeated);
    EXPECT_FALSE(Stops()->DropTrigger->activeSelf());
    EXPECT_EQ(Hud()->ObjectiveText->text, Level18()->OnPickUp1CompleteInst);
    // Closing the panel lets the next one be told apart from it.
    Hud()->ObjectivePanelOkPressed();

    PickUpDone();
    EXPECT_EQ(Level18()->PickCounter, 2);
    EXPECT_FALSE(Level18()->PathToPickUp2->activeSelf());
    EXPECT_TRUE(Settings()->PathToDrop->activeSelf());
    EXPECT_TRUE(Stops()->DropStop->activeSelf());
    EXPECT_TRUE(Stops()->DropTrigger->activeSelf());
    EXPECT_EQ(Hud()->ObjectiveText->text, Settings()->OnPickUpCompleteInst);
    Hud()->ObjectivePanelOkPressed();

    // A further pick-up changes nothing.
    engine::Vector3 stopAt = Stops()->PickUpStop->transform().position();
    // The event is raised directly, so just its listeners run. The counter goes to 3, past both
    // cases that act.
    Stops()->OnPickAnimCompleteEvent.Invoke();
    Seconds(0.6f);
    EXPECT_EQ(Level18()->PickCounter, 3);
    EXPECT_TRUE(Settings()->PathToDrop->activeSelf());
    EXPECT_FALSE(Level18()->PathToPickUp2->activeSelf());
    // The last objective was closed above, so an open panel would mean that a new one had been
    // raised.
    EXPECT_FALSE(Hud()->ObjectivePanel->activeSelf());
    EXPECT_LT(engine::Vector3::Distance(stopAt, Stops()->PickUpStop->transform().position()),
              0.01f);
}

TEST_F(LevelCareer18Test, APickUpWithNoPassengerLeftIsReported) {
    Begin();
    // The capture starts after Begin, so it holds nothing from the load.
    engine::LogCapture log;
    // The two passengers have indexes 0 and 1, so 2 is the first one past the end.
    Stops()->mutlipickPassengercounter = 2;
    Level18()->ActivateNextPassegner();
    EXPECT_TRUE(log.Contains("no passenger 2"));
}

}  // namespace
