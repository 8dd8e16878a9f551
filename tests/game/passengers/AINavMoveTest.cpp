/*
 * Runs passengers of a loaded stop scene through their whole trip: over the nav mesh to the door,
 * up to a seat, along with the vehicle, down again and on to a drop target. Tests load a stop with
 * a passenger set and a vehicle id, lay the walkways where someone has to walk, and then step the
 * scene, since the walking and sliding happen inside the frames. Seat assignment and the seated
 * count live in StaticVariables and are shared by the stop's passengers, so the order of the calls
 * decides who gets which seat.
 */
#include "game/passengers/AINavMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/passengers/SeatControl.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AINavMove;
using game::StaticVariables;

class AINavMoveTest : public testing_support::StopSceneFixture {
protected:
    // The child index under TargetsParent is the vehicle id, so each vehicle has its own seat
    // layout. The result is dereferenced here, so the id must have a layout child.
    game::SeatControl& Layout(int vehicle) {
        return *stop()
                    .TargetsParent->transform()
                    .GetChild(vehicle)
                    ->GetComponent<game::SeatControl>();
    }
    // Distance over the ground: height is dropped, so a door point above the pavement does not add
    // to it. From (0, 1, 0) to (3, 0, 4) it gives 5.
    static float Flat(const Vector3& a, const Vector3& b) {
        Vector3 d = a - b;
        d.y = 0;
        return d.Magnitude();
    }
    // Slides a passenger along a straight line by hand, as its seat routine does.
    void Slide(AINavMove* p, const Vector3& from, const Vector3& to) {
        p->transform().SetPosition(from);
        // Starting the routine does not play it out; the figure reaches the end point as the test
        // steps the scene.
        p->StartRoutine(p->Vector3LerpGetIn(p->gameObject(), to, 1.0f));
    }
};

TEST_F(AINavMoveTest, WalksOverTheNavMeshToTheDoorAndClimbsIn) {
    LoadStopScene(0, kTwoPassengers, 0);
    BuildWalkways();
    Step();
    AINavMove* p = passengers()[0];
    EXPECT_FALSE(p->mNavMeshAgent->enabled());  // not before it is sent
    const Vector3 start = p->transform().position();
    p->TriggerGetIn();
    GameObject* door = Layout(0).frontSeatsTarget.Get();
    ASSERT_EQ(p->target.Get(), door);
    EXPECT_FALSE(p->passengerCollider->enabled());
    EXPECT_TRUE(p->mNavMeshAgent->enabled());
    const float first = p->mNavMeshAgent->remainingDistance();
    // A path over the mesh cannot be shorter than the straight line on the ground, apart from the
    // 0.05 allowed for small differences.
    EXPECT_GE(first, Flat(start, door->transform().position()) - 0.05f);

    // What it reads every frame while it walks, down to the frame it arrives.
    std::vector<float> remaining;
    // The frame limit turns a walker that never arrives into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 1000 && !p->once; ++frame) {
        Step();
        remaining.push_back(p->dist);
    }
    ASSERT_TRUE(p->once);
    ASSERT_GT(remaining.size(), 20u);  // it really walked
    EXPECT_LE(remaining.front(), first);
    for (size_t i = 1; i < remaining.size(); ++i)
        EXPECT_LE(remaining[i], remaining[i - 1] + 1e-3f) << "step " << i;
    EXPECT_LT(remaining.back(), p->ReachDistance);
    // The reading before the last is still out of reach, so arrival came in the very first frame
    // within ReachDistance. The size check above makes the index valid.
    EXPECT_GE(remaining[remaining.size() - 2], p->ReachDistance);
    // Arrived: the agent is off, the figure stands on the door point and climbs in.
    EXPECT_FALSE(p->mNavMeshAgent->enabled());
    EXPECT_EQ(p->transform().position(), door->transform().position());
    EXPECT_EQ(p->transform().rotation(), door->transform().rotation());
    Step();
    EXPECT_EQ(p->animator->currentStateName(), "GetIn");
    EXPECT_TRUE(p->animator->applyRootMotion);
    EXPECT_FALSE(p->CarryProp->activeSelf());

    // It ends on its seat, sitting, and counts once.
    GameObject* seat = Layout(0).FrontSeats[0].SitPos.Get();
    ASSERT_TRUE(
        StepUntil([&] { return p->transform().position() == seat->transform().position(); }, 10));
    EXPECT_EQ(p->animator->currentStateName(), "Sitting");
    EXPECT_FALSE(p->animator->applyRootMotion);
    // Root motion was on during the climb, so the animator's object must be back at a zero local
    // offset; otherwise the body would sit beside the passenger's own transform.
    EXPECT_EQ(p->animator->gameObject()->transform().localPosition(), Vector3::Zero());
    EXPECT_EQ(StaticVariables::passengersSeated, 1);
}

TEST_F(AINavMoveTest, SeatsAreHandedOutFrontFirstForEveryLayout) {
    struct Case {
        int vehicle;
        bool rear;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        LoadStopScene(0, kFivePassengers, c.vehicle);
        game::SeatControl& seats = Layout(c.vehicle);
        ASSERT_EQ(seats.HasRearSeats, c.rear);
        auto ps = passengers();
        ASSERT_EQ(ps.size(), 5u);
        // All five are sent before the checks because seats go out in call order: passengers 0 and
        // 1 get the front, 2 and 3 the rear, so passenger 2 has RearSeats[0].
        for (AINavMove* p : ps) p->TriggerGetIn();

        // Two front seats, plus two rear ones where the layout has them; with five passengers
        // someone is left over in either case.
        const int seated = c.rear ? 4 : 2;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            AINavMove* p = ps[static_cast<size_t>(i)];
            if (i < seated) {
                const bool front = i < 2;
                EXPECT_EQ(p->target, front ? seats.frontSeatsTarget : seats.rearSeatsTarget);
                EXPECT_EQ(p->sitPos, front ? seats.FrontSeats[static_cast<size_t>(i)].SitPos
                                           : seats.RearSeats[static_cast<size_t>(i - 2)].SitPos);
                EXPECT_TRUE(p->mNavMeshAgent->enabled());
                EXPECT_FALSE(p->passengerCollider->enabled());
            } else {
                // Left behind: no seat, does not walk, keeps its collider.
                EXPECT_EQ(p->sitPos.Get(), nullptr);
                EXPECT_FALSE(p->mNavMeshAgent->enabled());
                EXPECT_TRUE(p->passengerCollider->enabled());
            }
        }
        for (const auto& s : seats.FrontSeats) EXPECT_TRUE(s.isOccupied);
        for (const auto& s : seats.RearSeats) EXPECT_TRUE(s.isOccupied);
        EXPECT_EQ(StaticVariables::seatsAssigned, seated);
        // True just for the layouts with rear seats: vehicle 3 has both front seats taken and
        // still leaves this flag false. AllSeatsFilled is the one that holds for all four.
        EXPECT_EQ(StaticVariables::FrontSeatsAssigned, c.rear);
        EXPECT_TRUE(StaticVariables::AllSeatsFilled);
        // The get-down point went to the second front seat, facing in at the door.
        EXPECT_EQ(seats.initGetDownPos->transform().position(),
                  seats.FrontSeats[1].SitPos->transform().position());
        EXPECT_EQ(seats.initGetDownPos->transform().rotation(),
                  seats.frontSeatsTarget->transform().rotation());
    }
}

TEST_F(AINavMoveTest, AKidSitsOffsetAlongTheWorldAxesWhicheverWayTheVehicleFaces) {
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        LoadStopScene(0, kKidAndAdult, 0);
        // Turned before the walkways are built, so they are laid for the stop as it now stands.
        stop().transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        BuildWalkways();
        auto ps = passengers();
        AINavMove* kid = ps[0];
        AINavMove* adult = ps[1];
        ASSERT_TRUE(kid->isKid);
        ASSERT_FALSE(adult->isKid);
        ASSERT_GT(kid->Kid_Y_Offset, 0);
        ASSERT_TRUE(RunPickUp());
        game::SeatControl& seats = Layout(0);
        // Where each seat was when it sat down: the vehicle has not moved since.
        const Vector3 kidSeat = seats.FrontSeats[0].SitPos->transform().position();
        const Vector3 adultSeat = seats.FrontSeats[1].SitPos->transform().position();
        const Vector3 offset = kid->transform().position() - kidSeat;
        // An offset that turned with the vehicle would move Kid_Z_Offset over to x at yaw 90, so x
        // staying 0 shows that the world axes are used.
        EXPECT_NEAR(offset.x, 0, 1e-4f);
        EXPECT_NEAR(offset.y, kid->Kid_Y_Offset, 1e-4f);
        EXPECT_NEAR(offset.z, kid->Kid_Z_Offset, 1e-4f);
        EXPECT_LT(Vector3::Distance(adult->transform().position(), adultSeat), 1e-4f);
    }
}

TEST_F(AINavMoveTest, ASeatIsCountedOnceWhenFirstWithinFiveCentimetres) {
    LoadStopScene(0, kTwoPassengers, 0);
    Step();
    AINavMove* p = passengers()[0];
    StaticVariables::totalPassengers = 2;
    const Vector3 from{10, 0, 10}, to{10, 0, 11};
    Slide(p, from, to);
    float countedAt = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Catches the distance left in the first frame the count reads 1; -1 means not counted
            // yet, which the check for more than 0 also rejects.
            if (countedAt < 0 && StaticVariables::passengersSeated == 1)
                countedAt = Vector3::Distance(p->transform().position(), to);
            return p->transform().position() == to;
        },
        3));
    EXPECT_GT(countedAt, 0);  // before the slide ended
    EXPECT_LT(countedAt, 0.05f);
    EXPECT_EQ(StaticVariables::passengersSeated, 1);
    EXPECT_FALSE(StaticVariables::AllPassengersSeated);  // one of two
    // A second slide of the same passenger counts nothing.
    Slide(p, from, to);
    StepFor(2);
    EXPECT_EQ(StaticVariables::passengersSeated, 1);
    // The second passenger completes the count.
    Slide(passengers()[1], from, to);
    StepFor(2);
    EXPECT_EQ(StaticVariables::passengersSeated, 2);
    EXPECT_TRUE(StaticVariables::AllPassengersSeated);
}

TEST_F(AINavMoveTest, WithOnePassengerPerStopTheFirstSeatedCompletesThePickUp) {
    LoadStopScene(0, kTwoPassengers, 0);
    Step();
    stop().ExtraPickStops = true;
    // With a total of 5, one seated passenger cannot finish the ordinary count, so the flag has to
    // come from ExtraPickStops.
    StaticVariables::totalPassengers = 5;
    Slide(passengers()[0], {10, 0, 10}, {10, 0, 10.5f});
    StepFor(1);
    EXPECT_EQ(StaticVariables::passengersSeated, 1);
    EXPECT_TRUE(StaticVariables::AllPassengersSeated);
}

TEST_F(AINavMoveTest, AFigureComingAliveRestartsTheSeatCount) {
    LoadStopScene(0, kWaitingHidden, 0);
    auto ps = passengers();
    ASSERT_FALSE(ps[0]->gameObject()->activeSelf());
    StaticVariables::passengersSeated = 3;
    ps[0]->gameObject()->SetActive(true);
    // Read without a step in between: SetActive itself resets the count. A figure activated after
    // others have sat down therefore puts their count back to 0.
    EXPECT_EQ(StaticVariables::passengersSeated, 0);
    // Each makes its own get-down target from the stop's template.
    ASSERT_NE(ps[0]->GetDownTarget.Get(), nullptr);
    EXPECT_EQ(ps[0]->GetDownTarget->name, "GetDownTarget");
    EXPECT_EQ(ps[0]->GetDownTarget->transform().parent(), nullptr);
}

TEST_F(AINavMoveTest, GetsDownAtTheDoorAndWalksToItsDropTarget) {
    LoadStopScene(0, kTwoPassengers, 0);
    BuildWalkways();
    ASSERT_TRUE(RunPickUp());
    AINavMove* p = passengers()[0];  // carries its prop (level data)
    ASSERT_TRUE(p->hasActiveProp);
    GameObject* bus = vehicle();
    ASSERT_EQ(p->transform().parent(), bus);
    game::SeatControl& seats = Layout(0);
    GameObject* getDown = seats.initGetDownPos.Get();
    GameObject* door = p->target.Get();
    // Get down right here, towards a spot on the pick-up pavement.
    GameObject* spot = GameObject::Create("Spot");
    spot->transform().SetPosition(stop().PickUpStop->transform().TransformPoint({3.0f, 0, -6.0f}));
    p->SetGetDownTargetPos(spot);
    p->TriggerGetOut();

    ASSERT_TRUE(StepUntil([&] { return p->animator->IsPlaying("GetOut"); }, 5));
    EXPECT_LT(Vector3::Distance(p->transform().position(), getDown->transform().position()), 0.05f);
    EXPECT_EQ(p->transform().rotation(), getDown->transform().rotation());
    EXPECT_TRUE(p->animator->applyRootMotion);
    EXPECT_FALSE(p->mNavMeshAgent->enabled());

    // isGettingOut marks the end of the climb down and the start of the walk, and must come within
    // half a second after SitInTime has passed.
    ASSERT_TRUE(StepUntil([&] { return p->isGettingOut; }, p->SitInTime + 0.5f));
    // Out at the door, off the vehicle, walking with its prop.
    EXPECT_LT(Flat(p->transform().position(), door->transform().position()), 0.3f);
    EXPECT_EQ(p->transform().parent(), nullptr);
    EXPECT_EQ(p->target, p->GetDownTarget);
    EXPECT_TRUE(p->mNavMeshAgent->enabled());
    EXPECT_TRUE(p->CarryProp->activeSelf());
    EXPECT_FALSE(p->animator->applyRootMotion);

    float last = p->mNavMeshAgent->remainingDistance();
    EXPECT_GT(last, 3.0f);
    for (int frame = 0; frame < 1000 && p->mNavMeshAgent->enabled(); ++frame) {
        Step();
        EXPECT_LE(p->dist, last + 1e-3f) << "frame " << frame;
        last = p->dist;
    }
    ASSERT_FALSE(p->mNavMeshAgent->enabled());
    EXPECT_LT(last, p->ReachDistance);
    EXPECT_LT(Flat(p->transform().position(), spot->transform().position()), p->ReachDistance);
    EXPECT_TRUE(p->passengerCollider->enabled());
    StepFor(0.5f);
    EXPECT_EQ(p->animator->currentStateName(), "Idle");
    // The vehicle drives off without it.
    const Vector3 standing = p->transform().position();
    // A figure still parented to the bus would be carried 30 along z with it, so an unchanged
    // position proves the link is cut.
    bus->transform().SetPosition(bus->transform().position() + Vector3{0, 0, 30});
    Step();
    EXPECT_EQ(p->transform().position(), standing);
}

TEST_F(AINavMoveTest, WithoutASeatLayoutItStaysWhereItIsAndSaysWhy) {
    LoadStopScene(0, kTwoPassengers, 7);  // no vehicle 7: no layout child 7
    Step();
    // The capture starts after loading, so the message has to come from sending the passenger and
    // not from setting up the scene.
    engine::LogCapture log;
    AINavMove* p = passengers()[0];
    const Vector3 at = p->transform().position();
    p->TriggerGetIn();
    StepFor(1);
    EXPECT_EQ(p->transform().position(), at);
    EXPECT_TRUE(log.Contains("no SeatControl on child 7"));
}

}  // namespace
