/*
 * Checks the seat layouts and the shared counters used while passengers board. Two tests set the
 * static counters to used values and see which of them a new layout or a level reset clears. The
 * third goes through the four vehicles and compares each layout with its park pose and with the
 * body of its vehicle template. The counters are static and outlive a scene, which is why the
 * point at which they are cleared matters.
 */
#include "game/passengers/SeatControl.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TemplateLibrary.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::SeatControl;
using game::StaticVariables;

class SeatControlTest : public testing_support::StopSceneFixture {};

TEST_F(SeatControlTest, ALayoutComingAliveStartsAFreshSeatCount) {
    LoadStopScene(0, kNoPassengers, 0);
    // The values are set after loading, so that a reset during the load cannot hide whether the
    // layout does its own.
    StaticVariables::seatsAssigned = 3;
    StaticVariables::FrontSeatsAssigned = StaticVariables::AllSeatsFilled = true;
    StaticVariables::GetOutInitPosAssigned = true;
    StaticVariables::passengersSeated = 2;
    // Creating the layout is the only trigger: no step follows, so the counters must be cleared
    // while it comes alive.
    engine::Instantiate(eng().templates().Get("passengers/SeatTargets"));
    EXPECT_EQ(StaticVariables::seatsAssigned, 0);
    EXPECT_FALSE(StaticVariables::FrontSeatsAssigned);
    EXPECT_FALSE(StaticVariables::AllSeatsFilled);
    EXPECT_FALSE(StaticVariables::GetOutInitPosAssigned);
    EXPECT_EQ(StaticVariables::passengersSeated, 2);  // the passengers' own count
}

TEST_F(SeatControlTest, TheLevelResetClearsThePassengerCountersButNotTheTotal) {
    StaticVariables::seatsAssigned = 4;
    StaticVariables::FrontSeatsAssigned = StaticVariables::AllSeatsFilled = true;
    StaticVariables::GetOutInitPosAssigned = StaticVariables::AllPassengersSeated = true;
    StaticVariables::passengersSeated = 3;
    StaticVariables::totalPassengers = 3;
    // No scene is needed, as this works on static state alone. Unlike a new layout, it also clears
    // the seated count and the flag for everyone being seated.
    StaticVariables::Reset();
    EXPECT_EQ(StaticVariables::seatsAssigned, 0);
    EXPECT_FALSE(StaticVariables::FrontSeatsAssigned);
    EXPECT_FALSE(StaticVariables::AllSeatsFilled);
    EXPECT_FALSE(StaticVariables::GetOutInitPosAssigned);
    EXPECT_FALSE(StaticVariables::AllPassengersSeated);
    EXPECT_EQ(StaticVariables::passengersSeated, 0);
    EXPECT_EQ(StaticVariables::totalPassengers, 3);  // each level sets it itself
}

// Every layout stands where its vehicle parks, its seats are inside that
// vehicle's body and its door points just outside its doors.
TEST_F(SeatControlTest, EachVehicleLayoutFitsItsVehicleAtItsParkPose) {
    struct Case {
        const char* vehicle;
        bool rear;
        // The tuk-tuk has no rear seats, so both of its door targets are expected at the same
        // place.
        float frontDoorZ, rearDoorZ;  // the model's doors along the vehicle
    } cases[] = {{"vehicles/CityBus", true, 4.0f, -1.0f},
                 {"vehicles/Coach", true, 4.0f, -1.0f},
                 {"vehicles/SchoolBus", true, 4.0f, -1.0f},
                 {"vehicles/DeliveryTukTuk", false, -0.35f, -0.35f}};
    // One load serves all four cases, because the stop holds a layout and a park pose for each
    // vehicle.
    LoadStopScene(0, kNoPassengers, 0);
    game::StopController& s = stop();
    for (int id = 0; id < 4; ++id) {
        const Case& c = cases[id];
        SCOPED_TRACE(c.vehicle);
        // The vehicle id is the child index under both parents, so their children must stay in the
        // same order as the cases above.
        GameObject* layoutObject = s.TargetsParent->transform().GetChild(id);
        GameObject* park = s.PickParkPos->transform().GetChild(id);
        EXPECT_EQ(layoutObject->transform().position(), park->transform().position());
        EXPECT_EQ(layoutObject->transform().rotation(), park->transform().rotation());
        SeatControl& layout = *layoutObject->GetComponent<SeatControl>();
        EXPECT_EQ(layout.HasRearSeats, c.rear);
        EXPECT_EQ(layout.FrontSeats.size(), 2u);
        EXPECT_EQ(layout.RearSeats.size(), c.rear ? 2u : 0u);

        // The body box of the vehicle, in its own frame.
        GameObject& tpl = eng().templates().Get(c.vehicle);
        auto* body = tpl.transform().Find("Body")->GetComponent<engine::BoxCollider>();
        // The body's offset inside the vehicle, needed because seat positions are measured from
        // the vehicle's origin and not from the middle of its body.
        const Vector3 centre = tpl.transform().Find("Body")->transform().localPosition();
        const Vector3 half = body->size() * 0.5f;
        // Turns a world position into the layout's frame. The layout stands exactly at the park
        // pose, so this is also the frame of the parked vehicle, and the result can be compared
        // with the template's body.
        auto local = [&](const engine::Ref<GameObject>& o) {
            return layoutObject->transform().InverseTransformPoint(o->transform().position());
        };
        for (const auto* list : {&layout.FrontSeats, &layout.RearSeats})
            for (const game::Seat& seat : *list) {
                const Vector3 p = local(seat.SitPos);
                EXPECT_LT(std::abs(p.x), half.x) << seat.SeatId;
                // Lengthwise the distance is taken from the body's centre: with a centre at z = 1
                // and a half length of 5, a seat may lie between z = -4 and 6.
                EXPECT_LT(std::abs(p.z - centre.z), half.z) << seat.SeatId;
                EXPECT_GT(p.y, 0.3f) << seat.SeatId;  // up on the floor
                EXPECT_FALSE(seat.isOccupied);
            }
        // Both targets are checked even where there are no rear seats.
        for (auto [door, z] : {std::pair{layout.frontSeatsTarget, c.frontDoorZ},
                               std::pair{layout.rearSeatsTarget, c.rearDoorZ}}) {
            const Vector3 p = local(door);
            EXPECT_GT(p.x, half.x);         // outside, on the door side
            EXPECT_LT(p.x, half.x + 1.0f);  // and close to it
            EXPECT_NEAR(p.z, z, 0.01f);     // level with the door
            EXPECT_NEAR(p.y, 0, 1e-4f);     // on the pavement
            // Facing in through the door.
            const Vector3 f =
                layoutObject->transform().InverseTransformDirection(door->transform().forward());
            // The doors are on the positive x side, so facing in means looking along negative x.
            EXPECT_NEAR(f.x, -1, 1e-4f);
        }
    }
}

}  // namespace
