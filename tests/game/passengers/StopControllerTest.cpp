/*
 * Runs the stop's whole sequence in a simulated scene: the vehicle parks and is held, passengers
 * are called aboard, ride along and get down again, and the vehicle is released. The tests step
 * the engine frame by frame, note when things first happen, and compare those times with the
 * trigger. Helpers in the fixture read the state of a passenger or vehicle from its components,
 * and listeners are added before the trigger that should raise their event. Variants cover too few
 * seats, one passenger per stop, the random waver, the walkway and the renewal of open-world
 * fares.
 */
#include "game/passengers/StopController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/Engine.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/gameplay/Timer.h"
#include "game/gameplay/UIController.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/SeatControl.h"
#include "game/presentation/behaviours/TriggerControl.h"
#include "game/state/StaticVariables.h"
#include "packages/vehicle/VehicleInput.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AINavMove;
using game::StaticVariables;

class StopControllerTest : public testing_support::StopSceneFixture {
protected:
    static game::Timer* ReferenceManagerTimer() {
        return game::ReferenceManager::Instance()->Timer.Get();
    }
    // Counts raises of an event; safe to outlive the test body.
    static std::shared_ptr<int> Count(engine::Event& e) {
        auto n = std::make_shared<int>(0);
        e.AddListener([n] { ++*n; });
        return n;
    }
    // Boarding has begun for a passenger once it is sent to a door.
    bool Called(AINavMove* p) { return p->target != stop().TargetsParent; }
    // Reads the passenger's own flag, which the tests take as the sign that it has sat down.
    bool Seated(AINavMove* p) { return p->once2; }
    // Getting down has begun once it leaves its seat in the vehicle (or climbs
    // out right there).
    static bool LeftSeat(AINavMove* p, const Vector3& seat) {
        // The seat is given in the vehicle's frame, so it stays equal while the vehicle moves; the
        // comparison is exact, so the slightest movement off the seat counts. A passenger that
        // climbs out on the spot has not moved yet, hence the animation check.
        return p->transform().localPosition() != seat || p->animator->IsPlaying("GetOut");
    }
    // Needs both the constraints and the disabled input. Whether the body is kinematic is not part
    // of it, as a held vehicle still settles on its wheels.
    static bool Held(GameObject* v) {
        auto* rb = v->GetComponent<engine::Rigidbody>();
        return rb->constraints() == static_cast<engine::RigidbodyConstraints>(122) &&
               !v->GetComponent<packages::VehicleInput>()->enabled();
    }
    // Stricter than not being held: a vehicle with its input back but its constraints still set is
    // neither held nor handed back.
    static bool HandedBack(GameObject* v) {
        auto* rb = v->GetComponent<engine::Rigidbody>();
        return !rb->isKinematic() && rb->constraints() == engine::RigidbodyConstraints::None &&
               v->GetComponent<packages::VehicleInput>()->enabled();
    }
};

TEST_F(StopControllerTest, TheVehicleIsParkedExactlyAtItsOwnPoseAndHeld) {
    // Listed in the order of the vehicle ids, which also pick the child of the park position used
    // below.
    const char* names[] = {"CityBus", "Coach", "SchoolBus", "DeliveryTukTuk"};
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(names[id]);
        LoadStopScene(0, kTwoPassengers, id);
        ASSERT_EQ(vehicle()->name, names[id]);
        ASSERT_TRUE(DriveIntoPickUp());
        GameObject* pose = stop().PickParkPos->transform().GetChild(id);
        // Compares x, z and rotation exactly, because the vehicle is set to the pose and not
        // steered near it. Height is left out, since the suspension moves it; it is checked with a
        // tolerance at the end.
        auto expectParked = [&] {
            const Vector3 at = vehicle()->transform().position();
            EXPECT_EQ(at.x, pose->transform().position().x);
            EXPECT_EQ(at.z, pose->transform().position().z);
            EXPECT_EQ(vehicle()->transform().rotation(), pose->transform().rotation());
        };
        expectParked();
        EXPECT_TRUE(Held(vehicle()));
        // The body must stay under physics, otherwise it could not sink onto its wheels in the two
        // seconds below.
        EXPECT_FALSE(vehicle()->GetComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_FALSE(
            game::ReferenceManager::Instance()->UIController->VehicleControls->activeSelf());
        EXPECT_TRUE(stop().PickTrafficAvoider->activeSelf());
        EXPECT_TRUE(stop().Pick_Anim->activeSelf());
        // The trigger is spent and its bay marking hidden.
        EXPECT_FALSE(stop().PickUpTrigger->GetComponent<engine::Collider>()->enabled());
        EXPECT_FALSE(stop().PickUpTrigger->transform().Find("Marker")->activeSelf());
        // It settles on its wheels without leaving the pose.
        StepFor(2);
        expectParked();
        EXPECT_NEAR(vehicle()->transform().position().y, pose->transform().position().y, 0.15f);
    }
}

TEST_F(StopControllerTest, PassengersAreCalledOneAndFourSecondsInAndTheCutSceneEndsAfterTheLast) {
    LoadStopScene(0, kTwoPassengers, 0);
    // Left to itself, the pick-up walkway appears only five seconds in. Tests in which passengers
    // have to walk build it up front, so that the first call does not come too early for it.
    BuildWalkways();
    auto picked = Count(stop().OnPickAnimCompleteEvent);
    ASSERT_TRUE(DriveIntoPickUp());
    const double trigger = Now();
    auto ps = passengers();
    ASSERT_EQ(ps.size(), 2u);
    // A value of -1 means not seen yet, so the conditions below store only the first time each
    // thing happens.
    std::vector<double> called(2, -1), seated(2, -1);
    double ended = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (size_t i = 0; i < 2; ++i) {
                if (called[i] < 0 && Called(ps[i])) called[i] = Now() - trigger;
                if (seated[i] < 0 && Seated(ps[i])) seated[i] = Now() - trigger;
            }
            if (ended < 0 && *picked > 0) ended = Now() - trigger;
            return ended >= 0;
        },
        40));
    // The state is sampled once per step, so a call can show up to one step after it is due.
    EXPECT_NEAR(called[0], 1.0, kStep + 1e-4);
    EXPECT_NEAR(called[1], 4.0, kStep + 1e-4);
    // The cut scene waits for two things: the last passenger being seated, and the three seconds
    // that follow the last call. With calls at 1 and 4 s and the last passenger seated at 9 s,
    // this is 9; had both sat down by 6 s, it would be 7.
    const double later = std::max({seated[0], seated[1], called[1] + 3.0});
    // 1.5 s, the fade, 0.25 s; the seated check itself is one frame behind.
    EXPECT_GE(ended - later, 1.75 - 1e-4);
    EXPECT_LE(ended - later, 1.75 + 2 * kStep + 1e-4);
    EXPECT_EQ(StaticVariables::passengersSeated, 2);
    EXPECT_FALSE(stop().Pick_Anim->activeSelf());
    EXPECT_FALSE(stop().PickTrafficAvoider->activeSelf());
}

TEST_F(StopControllerTest, AfterThePickUpThePassengersRideAndTheVehicleIsHandedBack) {
    LoadStopScene(0, kTwoPassengers, 0);
    BuildWalkways();
    EXPECT_FALSE(stop().DropTrigger->activeSelf());  // off until the pick-up
    ASSERT_TRUE(RunPickUp());
    GameObject* bus = vehicle();
    EXPECT_TRUE(HandedBack(bus));
    EXPECT_TRUE(stop().DropTrigger->activeSelf());
    // One drop target has been handed out for each boarded passenger.
    EXPECT_EQ(stop().dropPoscounter, 2);
    auto* layout = stop().TargetsParent->transform().GetChild(0)->GetComponent<game::SeatControl>();
    // The door target and the get-down point now hang on the vehicle, so they travel with it and
    // are at hand when it reaches the drop.
    EXPECT_EQ(layout->frontSeatsTarget->transform().parent(), bus);
    EXPECT_EQ(layout->initGetDownPos->transform().parent(), bus);
    auto ps = passengers();
    for (size_t i = 0; i < ps.size(); ++i) {
        EXPECT_EQ(ps[i]->transform().parent(), bus);
        // Each passenger's get-down target is its level drop target, in boarding order.
        GameObject* drop = Find("DropTargets/d" + std::to_string(i));
        EXPECT_EQ(ps[i]->GetDownTarget->transform().position(), drop->transform().position());
    }
    // Seated passengers ride along.
    const Vector3 before = ps[0]->transform().position();
    bus->transform().SetPosition(bus->transform().position() + Vector3{0, 0, 20});
    Step();
    // The passenger's world position follows the vehicle's 20 m because it is now a child of it;
    // the tolerance leaves room for movement during the step.
    EXPECT_NEAR(ps[0]->transform().position().z - before.z, 20.0f, 0.05f);
}

TEST_F(StopControllerTest, TheDropLetsTheLastToBoardDownFirstAndEndsSixteenSecondsIn) {
    LoadStopScene(0, kThreePassengers, 0);
    BuildWalkways();
    auto picked = Count(stop().OnPickAnimCompleteEvent);
    auto dropped = Count(stop().OnDropAnimCompleteEvent);
    ASSERT_TRUE(RunPickUp());
    // A copy in boarding order, taken before the drop because the stop turns its own list round
    // there.
    const std::vector<AINavMove*> boarded = passengers();
    ASSERT_EQ(boarded.size(), 3u);
    std::vector<Vector3> seats;
    // Seats are noted in the vehicle's frame, so moving the vehicle to the drop does not look like
    // a passenger leaving.
    for (AINavMove* p : boarded) seats.push_back(p->transform().localPosition());

    // The clock is switched on by hand, so that its being off after the drop means something.
    ReferenceManagerTimer()->ActivateTimer = true;
    TeleportIntoDrop();
    ASSERT_TRUE(stop().Drop_Anim->activeSelf());
    EXPECT_FALSE(ReferenceManagerTimer()->ActivateTimer);  // the clock stops at the drop
    const double drop = Now();
    std::vector<double> down(3, -1);
    double ended = -1;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (size_t i = 0; i < 3; ++i)
                if (down[i] < 0 && LeftSeat(boarded[i], seats[i])) down[i] = Now() - drop;
            if (ended < 0 && *dropped > 0) ended = Now() - drop;
            return ended >= 0;
        },
        30));
    // Reverse boarding order, three seconds apart, from one second in.
    // (A slide shows one frame after its call.)
    EXPECT_NEAR(down[2], 1.0, 2 * kStep + 1e-4);
    EXPECT_NEAR(down[1], 4.0, 2 * kStep + 1e-4);
    EXPECT_NEAR(down[0], 7.0, 2 * kStep + 1e-4);
    // One second before the first call, three seconds for each of three passengers, then 5.5 and
    // 0.5: 1 + 9 + 6 = 16 seconds.
    EXPECT_NEAR(ended, 1 + 3 * 3 + 5.5 + 0.5, kStep + 1e-4);
    // The list stays reversed.
    EXPECT_EQ(passengers(), (std::vector<AINavMove*>{boarded[2], boarded[1], boarded[0]}));

    // Everyone walks to their drop target and stands there, off the vehicle.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both flags together mark a passenger that has got out and finished its walk.
            return std::all_of(boarded.begin(), boarded.end(),
                               [](AINavMove* p) { return p->isGettingOut && p->once; });
        },
        20));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Targets go by boarding order even though people leave in reverse: the first to board
        // walks to d0 although it gets down last.
        GameObject* target = Find("DropTargets/d" + std::to_string(i));
        Vector3 offset = boarded[i]->transform().position() - target->transform().position();
        // Only the distance along the ground counts, as figure and target may differ in height.
        offset.y = 0;
        EXPECT_LT(offset.Magnitude(), boarded[i]->ReachDistance + 0.05f);
        EXPECT_EQ(boarded[i]->transform().parent(), nullptr);
        EXPECT_TRUE(boarded[i]->passengerCollider->enabled());
        // During a blend the animator still reports the old state as current, so the next state is
        // read when there is one. Standing in Idle and blending into it both pass.
        EXPECT_EQ(boarded[i]->animator->nextStateName().empty()
                      ? boarded[i]->animator->currentStateName()
                      : boarded[i]->animator->nextStateName(),
                  "Idle");
    }
    // In the Career the level ends the level: the vehicle stays stopped.
    StepFor(5);
    EXPECT_TRUE(Held(vehicle()));
    // Checked after the extra five seconds, so a late second raise of either event would be
    // noticed.
    EXPECT_EQ(*picked, 1);
    EXPECT_EQ(*dropped, 1);
}

TEST_F(StopControllerTest, MorePassengersThanSeatsNeverCompleteThePickUp) {
    LoadStopScene(0, kFivePassengers, 0);  // the city bus seats four
    BuildWalkways();
    auto picked = Count(stop().OnPickAnimCompleteEvent);
    ASSERT_TRUE(DriveIntoPickUp());
    // At three seconds apart the fifth call is due about 1 + 4 * 3 = 13 s in, so this leaves ample
    // time for everyone who can sit to do so.
    StepFor(45);
    EXPECT_EQ(StaticVariables::passengersSeated, 4);
    EXPECT_FALSE(StaticVariables::AllPassengersSeated);
    EXPECT_EQ(*picked, 0);
    EXPECT_TRUE(stop().Pick_Anim->activeSelf());
    EXPECT_TRUE(Held(vehicle()));
    // Four seats go to the first four in the list, so the fifth is the one left over. Its collider
    // is still on and its agent off, as for someone standing at the stop.
    AINavMove* left = passengers()[4];
    EXPECT_TRUE(left->passengerCollider->enabled());
    EXPECT_FALSE(left->mNavMeshAgent->enabled());
}

TEST_F(StopControllerTest, OnePassengerPerStopInExtraPickStopsMode) {
    LoadStopScene(0, kTwoPassengers, 0);
    BuildWalkways();
    // Set after the scene is loaded but before the vehicle arrives, since it changes how many
    // passengers the pick-up calls and waits for.
    stop().ExtraPickStops = true;
    auto ps = passengers();
    ASSERT_TRUE(RunPickUp());
    // Only the first walked, and one seated passenger was enough.
    EXPECT_TRUE(ps[0]->once2);
    EXPECT_FALSE(Called(ps[1]));
    // The total still counts both passengers, so in this mode one seated passenger must be enough
    // to finish the pick-up although 1 is less than 2.
    EXPECT_EQ(StaticVariables::totalPassengers, 2);
    // This counter carries over between stops and picks the next passenger to be called: 1 now, so
    // the second one is next.
    EXPECT_EQ(stop().mutlipickPassengercounter, 1);
    EXPECT_EQ(stop().dropPoscounter, 1);
    EXPECT_FALSE(stop().DropTrigger->activeSelf());  // the level arms it after its last pick-up
    EXPECT_EQ(ps[0]->transform().parent(), vehicle());
    EXPECT_NE(ps[1]->transform().parent(), vehicle());

    // The level moves the pick-up to its next stop (the waiting passenger goes
    // with it) and arms it again.
    GameObject* pick = stop().PickUpStop.Get();
    pick->transform().SetPosition(pick->transform().position() + Vector3{0, 0, 40});
    // Still set from the first pick-up. The test takes the level's part here and clears it before
    // arming the trigger again.
    StaticVariables::AllPassengersSeated = false;
    stop().PickUpTrigger->GetComponent<game::TriggerControl>()->ReEnableTrigger();
    ASSERT_TRUE(RunPickUp());
    EXPECT_TRUE(ps[1]->once2);
    EXPECT_EQ(stop().mutlipickPassengercounter, 2);
    EXPECT_EQ(stop().dropPoscounter, 2);
    EXPECT_EQ(ps[1]->transform().parent(), vehicle());
    // The drop counter was not restarted at the second stop, so this passenger gets d1 and not d0
    // again.
    EXPECT_EQ(ps[1]->GetDownTarget->transform().position(),
              Find("DropTargets/d1")->transform().position());
}

TEST_F(StopControllerTest, TheWaverIsOneOfTheWaitingPassengers) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // The waver is drawn while the scene loads, so the seed has to be set first.
        eng().random().Seed(seed);
        LoadStopScene(0, kFivePassengers, 0);
        auto ps = passengers();
        ASSERT_EQ(ps.size(), 5u);
        const int w = stop().rand_waverIndex;
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 5);
        seen.insert(w);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ps[i]->animator->controller().name(),
                      i == w ? "PassengerWaver" : "Passenger");
        // The wave only shows once the animator has been updated, so the controller can be checked
        // straight after loading but the state needs a step.
        Step();
        EXPECT_EQ(ps[w]->animator->currentStateName(), "Wave");
    }
    // A fixed choice would leave a single index in the set; twelve seeds have to give at least
    // three.
    EXPECT_GE(seen.size(), 3u);  // the choice really is random
}

TEST_F(StopControllerTest, TheWalkwayIsBuiltFiveSecondsIn) {
    LoadStopScene(0, kTwoPassengers, 0);
    GameObject* baker = stop().PickUpNavMeshBaker.Get();
    ASSERT_NE(baker, nullptr);
    // The two waits bracket the moment: still off at 4.9 s, and on with a finished mesh by 5.1 s.
    StepFor(4.9f);
    EXPECT_FALSE(baker->activeSelf());
    StepFor(0.2f);
    EXPECT_TRUE(baker->activeSelf());
    EXPECT_TRUE(baker->GetComponent<engine::NavMeshSurface>()->hasData());
}

TEST_F(StopControllerTest, OpenWorldFaresAreReplacedAfterEveryDrop) {
    std::set<size_t> sizes;
    for (uint32_t seed = 3; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        eng().random().Seed(seed);
        LoadStopScene(3, 0, 0);
        auto fare = passengers();
        ASSERT_GE(fare.size(), 1u);
        ASSERT_LE(fare.size(), 2u);
        sizes.insert(fare.size());
        std::set<int> kinds(stop().P_Indexes.begin(), stop().P_Indexes.end());
        // The set drops repeats, so equal sizes mean that the fare has no two passengers of the
        // same kind.
        EXPECT_EQ(kinds.size(), fare.size());
        for (int k : kinds) EXPECT_LT(k, 8);
        for (AINavMove* p : fare) {
            EXPECT_TRUE(p->gameObject()->activeSelf());
            EXPECT_TRUE(p->CarryProp->activeSelf());
        }
        // The fare has its own copy of the seat layouts.
        EXPECT_NE(stop().TargetsParent.Get(), Find("StopControl/PickUpStop/SeatTargets"));
        if (seed > 4) continue;  // the full round trip for a few seeds only

        BuildWalkways();
        ASSERT_TRUE(RunPickUp());
        EXPECT_EQ(StaticVariables::totalPassengers, static_cast<int>(fare.size()));
        auto dropped = Count(stop().OnDropAnimCompleteEvent);
        // These references turn null when their object is destroyed, which the check below relies
        // on; plain pointers would be left dangling.
        const std::vector<engine::Ref<AINavMove>> fareRefs(fare.begin(), fare.end());
        TeleportIntoDrop();
        ASSERT_TRUE(StepUntil([&] { return *dropped > 0; }, 30));
        Step();  // destruction happens at the end of the frame
        for (const auto& p : fareRefs) EXPECT_EQ(p.Get(), nullptr);
        // Nothing of the old fare is left riding in the vehicle.
        for (GameObject* child : vehicle()->transform().children())
            EXPECT_TRUE(child->name != "FrontDoor" && child->name != "RearDoor" &&
                        child->name != "GetDownPoint")
                << child->name;
        // Nothing asks for a new fare here; the stop makes it after the drop. At most two
        // passengers in the list also shows that the old ones were taken off it.
        auto next = passengers();
        EXPECT_GE(next.size(), 1u);
        EXPECT_LE(next.size(), 2u);
        // Parking switched this collider off, so finding it on means that the stop is ready for
        // another pick-up.
        EXPECT_TRUE(stop().PickUpTrigger->GetComponent<engine::Collider>()->enabled());
        // Unlike in the Career, where the vehicle stays held after the drop, the player drives on
        // to the next fare.
        EXPECT_TRUE(HandedBack(vehicle()));
    }
    // Over these six seeds both fare sizes must occur. The result depends on the random sequence,
    // so an extra draw made before the fare is chosen can change which sizes come up.
    EXPECT_EQ(sizes, (std::set<size_t>{1, 2}));
}

}  // namespace
