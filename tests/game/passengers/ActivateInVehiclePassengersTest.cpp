/*
 * Puts sitting figures into the current vehicle and checks who they are, where they sit and how
 * they behave as a group. A test loads a stop without waiting passengers, sets its options on the
 * component and then instantiates, in that order, because the options decide which figures are
 * made. The figures land in ActivePassengers, whose index matches PassSitPositions, and the later
 * steps for panic, hiding and turning are checked through that list.
 */
#include "game/passengers/ActivateInVehiclePassengers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/HappyPassengersIntantiater.h"
#include "game/passengers/StopController.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AINavMove;

class ActivateInVehiclePassengersTest : public testing_support::StopSceneFixture {
protected:
    // Searches below the current vehicle, so a scene has to be loaded first. Ask again after
    // another load, since the reference belongs to the vehicle of the scene before.
    game::ActivateInVehiclePassengers& onBoard() {
        return *engine::FindInChildren<game::ActivateInVehiclePassengers>(gm().CurrentVehicle);
    }
    static AINavMove* Agent(const engine::Ref<GameObject>& o) {
        return o->GetComponent<AINavMove>();
    }
};

TEST_F(ActivateInVehiclePassengersTest, SeatsDifferentKindsInTheVehicleAndShowsThem) {
    for (int vehicleId : {0, 1, 2}) {
        SCOPED_TRACE(vehicleId);
        LoadStopScene(0, kNoPassengers, vehicleId);
        game::ActivateInVehiclePassengers& seats = onBoard();
        seats.InstantiateRandomSittingPassegners();
        ASSERT_EQ(seats.ActivePassengers.size(), 2u);
        EXPECT_NE(seats.P_Indexes[0], seats.P_Indexes[1]);
        // Lets a frame run before the animator is asked for its state below.
        Step();
        for (size_t i = 0; i < 2; ++i) {
            GameObject* figure = seats.ActivePassengers[i].Get();
            EXPECT_TRUE(figure->activeInHierarchy());
            EXPECT_TRUE(figure->transform().IsChildOf(*vehicle()));
            EXPECT_EQ(figure->transform().position(),
                      seats.PassSitPositions[i]->transform().position());
            AINavMove* p = Agent(seats.ActivePassengers[i]);
            EXPECT_FALSE(p->enabled());  // never walks
            EXPECT_FALSE(p->passengerCollider->enabled());
            EXPECT_FALSE(p->CarryProp->activeSelf());  // no props on board by default
            EXPECT_EQ(p->animator->currentStateName(), "Sitting");
        }
        // They ride with the vehicle.
        const Vector3 before = seats.ActivePassengers[0]->transform().position();
        vehicle()->transform().SetPosition(vehicle()->transform().position() + Vector3{5, 0, 0});
        EXPECT_NEAR(seats.ActivePassengers[0]->transform().position().x - before.x, 5.0f, 1e-4f);
    }
}

TEST_F(ActivateInVehiclePassengersTest, SceneSetKindsPanicAndTheLevelEnd) {
    LoadStopScene(0, kNoPassengers, 0);
    game::ActivateInVehiclePassengers& seats = onBoard();
    seats.Randomize = false;
    // With Randomize off these indexes choose the kinds directly: 4 gives Teacher and 1 gives
    // Shopper, and a kind may repeat. There is one entry for each of the three figures.
    seats.P_Indexes = {4, 4, 1};
    seats.totalPasToInstantiate = 3;
    seats.hasActiveProp = true;
    seats.InstantiateRandomSittingPassegners();
    ASSERT_EQ(seats.ActivePassengers.size(), 3u);
    EXPECT_EQ(seats.ActivePassengers[0]->name, "Teacher");
    EXPECT_EQ(seats.ActivePassengers[1]->name, "Teacher");
    EXPECT_EQ(seats.ActivePassengers[2]->name, "Shopper");
    EXPECT_TRUE(Agent(seats.ActivePassengers[2])->CarryProp->activeSelf());

    seats.SetPanicAnimator(engine::AnimatorController::Load("PassengerPanic"),
                           engine::AnimatorController::Load("PassengerPanic2"));
    // The first figure gets the first controller and the second the other; the third keeps
    // Passenger, its ordinary one.
    EXPECT_EQ(Agent(seats.ActivePassengers[0])->animator->controller().name(), "PassengerPanic");
    EXPECT_EQ(Agent(seats.ActivePassengers[1])->animator->controller().name(), "PassengerPanic2");
    EXPECT_EQ(Agent(seats.ActivePassengers[2])->animator->controller().name(), "Passenger");

    seats.DeactivateAllInVehiclePassengers();
    // Hiding keeps the figures in the list, so the call after it can bring the same ones back.
    for (auto& f : seats.ActivePassengers) EXPECT_FALSE(f->activeSelf());
    seats.ActivateAllInVehiclePassengers();
    for (auto& f : seats.ActivePassengers) EXPECT_TRUE(f->activeSelf());
}

TEST_F(ActivateInVehiclePassengersTest, AfterTheDropEverySeatedFigureFacesTheVehicleOrigin) {
    LoadStopScene(0, kNoPassengers, 0);
    game::ActivateInVehiclePassengers& seats = onBoard();
    seats.totalPasToInstantiate = 4;
    seats.InstantiateRandomSittingPassegners();
    engine::Destroy(seats.ActivePassengers[3].Get());  // one that is gone is skipped
    Step();
    // The drop's end turns them.
    stop().Action_OnDropAnimComplete();
    const Vector3 origin = vehicle()->transform().position();
    for (size_t i = 0; i < 3; ++i) {
        GameObject* f = seats.ActivePassengers[i].Get();
        Vector3 want = origin - f->transform().position();
        // Height is taken out so that a figure turns without tipping. One sitting at (0, 1, 2)
        // from the origin wants (0, -1, -2), which becomes (0, 0, -2) and so facing (0, 0, -1).
        want.y = 0;
        const Vector3 facing = f->transform().forward();
        EXPECT_NEAR(Vector3::Dot(facing, want.Normalized()), 1.0f, 1e-4f) << i;
        EXPECT_NEAR(facing.y, 0, 1e-5f);  // still upright
    }
}

}  // namespace
