/*
 * Moves a bus, a traffic car and a neutral body through a barrier's trigger volume and watches its
 * entry count, its Open and Close flags and its boom. Positions are given in the barrier's own
 * space, and physics steps after each move let the trigger notice it. Plain barriers react as
 * vehicles enter and leave, while the inspection barrier runs a cut-scene on the bus's first
 * entry, counts one checkpoint and opens after a wait.
 */
#include "game/vehicle/BarrierTrigger.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/UIController.h"
#include "game/presentation/AnimCamContoller.h"
#include "game/state/StaticVariables.h"
#include "packages/movers/WaypointMover.h"
#include "support/VehicleSystemsFixture.h"

namespace {

using engine::GameObject;
using SV = game::StaticVariables;

// A barrier from the furniture templates beside a driven Career level; the
// bus and a traffic car are put into and out of its volume.
class BarrierTriggerTest : public testing_support::VehicleSystemsFixture {
protected:
    // Driving has to start first, since the barrier is placed beside a level that already runs and
    // the tests then move its bus. A failed assertion here ends this helper, not the test that
    // called it.
    void Build(const char* templateName) {
        StartDriving();
        barrier = Place(templateName, Yard(-60, 60));
        control = barrier->GetComponent<game::BarrierTrigger>();
        ASSERT_NE(control, nullptr);
        Steps(1);
    }
    engine::Vector3 At(float x, float z) {
        return barrier->transform().TransformPoint({x, 0.5f, z});
    }
    void BusIn() {
        // Six metres along the barrier's z axis is inside the volume; BusOut uses 80 on the same
        // x, well outside.
        PlaceBus(At(2.2f, 6));
        Steps(2);
    }
    void BusOut() {
        PlaceBus(At(2.2f, 80));
        Steps(2);
    }
    // A kinematic body tagged `tag` (a traffic car is tagged "Vehicle").
    GameObject* Body(const std::string& tag) {
        GameObject* o = GameObject::Create(tag + "Body");
        o->tag = tag;
        // Starts at z -60, outside the volume, so that the entry happens in the later Move.
        o->transform().SetPosition(At(5, -60));
        o->AddComponent<engine::BoxCollider>()->SetSize({1.6f, 1.4f, 4});
        // Kinematic, so it stays where Move puts it instead of falling or being pushed.
        o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return o;
    }
    void Move(GameObject* o, float x, float z) {
        o->transform().SetPosition(At(x, z));
        Steps(2);
    }
    bool Open() { return control->barrierAnimator->GetBool("Open"); }
    bool Closing() { return control->barrierAnimator->GetBool("Close"); }
    float BoomAngle() {
        return barrier->transform().Find("Boom")->transform().localEulerAngles().z;
    }

    GameObject* barrier = nullptr;
    game::BarrierTrigger* control = nullptr;
};

TEST_F(BarrierTriggerTest, ThePlayerOpensItAndLeavingClosesIt) {
    Build("furniture/Barrier");
    ASSERT_TRUE(control->barrierAnimator);
    BusIn();
    EXPECT_EQ(control->TotalVehiclesInTrigger, 1);
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Closing());
    StepSeconds(1.5f);
    EXPECT_NEAR(BoomAngle(), 80, 1);
    // The arm points up off the road.
    engine::Transform& boom = barrier->transform().Find("Boom")->transform();
    // At 80 degrees the arm's right axis has a height of sin 80, about 0.98, so 0.95 passes, while
    // an arm swung downwards would give a negative value.
    EXPECT_GT(boom.TransformDirection(engine::Vector3::Right()).y, 0.95f);
    BusOut();
    EXPECT_EQ(control->TotalVehiclesInTrigger, 0);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Closing());
    StepSeconds(1.5f);
    EXPECT_NEAR(BoomAngle(), 0, 1);
    EXPECT_EQ(SV::currentCheckPoints, 0);  // a plain barrier counts nothing
}

TEST_F(BarrierTriggerTest, ItStaysOpenUntilThePlayerAndATrafficCarHaveBothLeft) {
    Build("furniture/Barrier");
    GameObject* car = Body("Vehicle");
    Move(car, 5, 4);
    EXPECT_TRUE(Open());
    BusIn();
    EXPECT_EQ(control->TotalVehiclesInTrigger, 2);
    BusOut();
    // The count went from 2 to 1, so the barrier must not close on the car still inside.
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Closing());
    Move(car, 5, -60);
    EXPECT_EQ(control->TotalVehiclesInTrigger, 0);
    EXPECT_TRUE(Closing());
}

TEST_F(BarrierTriggerTest, SomethingElseInsideIsCountedAndOpensNothing) {
    Build("furniture/Barrier");
    GameObject* crate = Body("Untagged");
    Move(crate, 5, -4);
    EXPECT_EQ(control->TotalVehiclesInTrigger, 1);
    EXPECT_FALSE(Open());
    BusIn();
    BusOut();  // not the last one out: the barrier stays up
    EXPECT_TRUE(Open());
    EXPECT_FALSE(Closing());
    // The count reaches 0 here, yet closing needs a vehicle to be the last one out, so Close stays
    // false.
    Move(crate, 5, -60);  // the last one out is no vehicle
    EXPECT_EQ(control->TotalVehiclesInTrigger, 0);
    EXPECT_FALSE(Closing());
}

TEST_F(BarrierTriggerTest, AnInspectionCountsOnceAndOpensOnlyAfterItsWait) {
    Build("furniture/InspectionBarrier");
    game::UIController* hud = Hud();
    GameObject* inspector = barrier->transform().Find("Inspector");
    GameObject* ahead = barrier->transform().Find("BarrierAhead");
    GameObject* marker = barrier->transform().Find("CheckPointMarker");
    GameObject* rig = barrier->transform().Find("InspectionView/InspectAnim");
    ASSERT_TRUE(ahead->activeSelf());
    ASSERT_TRUE(marker->activeSelf());
    hud->CheckPointAheadInd->SetActive(true);
    // Remembered because the inspector walks during the cut-scene and must face this way again
    // afterwards.
    engine::Quaternion standing = inspector->transform().rotation();
    // The listener holds its own share of the counter, so the count stays valid even if the event
    // outlives this test body.
    auto completions = std::make_shared<int>(0);
    control->OnInspectionComplete.AddListener([c = completions] { ++*c; });
    SV::totalCheckPoints = 2;

    BusIn();
    EXPECT_EQ(SV::currentCheckPoints, 1);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(ahead->activeSelf());
    EXPECT_FALSE(hud->CheckPointAheadInd->activeSelf());
    GameObject* bus = Gm()->CurrentVehicle.Get();
    EXPECT_TRUE(bus->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(hud->VehicleControls->activeSelf());

    StepSeconds(0.3f);
    EXPECT_TRUE(inspector->GetComponent<packages::WaypointMover>()->enabled());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    GameObject* pose = barrier->transform().Find("ParkPoses/CityBus");
    EXPECT_LT(engine::Vector3::Distance(bus->transform().position(), pose->transform().position()),
              0.05f);

    // The cut-scene reports its end at its fade, half a second before its six.
    ASSERT_TRUE(RunUntil([&] { return *completions > 0; }, 7));
    EXPECT_FALSE(control->InspectBarrier);
    EXPECT_FALSE(bus->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(hud->VehicleControls->activeSelf());
    EXPECT_EQ(hud->CheckPointTxt->text, "01 / 02");
    EXPECT_TRUE(hud->CheckPointPickIndicatorPanel->activeSelf());
    EXPECT_LT(engine::Quaternion::Angle(inspector->transform().rotation(), standing), 0.5f);
    EXPECT_FALSE(Open());
    // Steps to 0.1 s before the end of the wait and then to 0.1 s after it, which brackets the
    // moment of opening.
    StepSeconds(control->BarrierOpenWait - 0.1f);
    EXPECT_FALSE(Open());
    StepSeconds(0.2f);
    EXPECT_TRUE(Open());

    // From now on a plain barrier: it opens at once and counts nothing more.
    BusOut();
    EXPECT_TRUE(Closing());
    BusIn();
    EXPECT_TRUE(Open());
    EXPECT_EQ(SV::currentCheckPoints, 1);
    EXPECT_EQ(*completions, 1);
}

TEST_F(BarrierTriggerTest, ATrafficCarStillPassesAnInspectionBarrier) {
    Build("furniture/InspectionBarrier");
    Move(Body("Vehicle"), 5, 4);
    EXPECT_TRUE(Open());
    EXPECT_EQ(SV::currentCheckPoints, 0);
    // Still an inspection barrier: the car's passage must not use up the one inspection meant for
    // the player.
    EXPECT_TRUE(control->InspectBarrier);
}

}  // namespace
