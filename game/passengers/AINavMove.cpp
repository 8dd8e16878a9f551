/*
 * Takes one passenger from the stop to a seat and out again. Boarding finds a seat layout by
 * SV::VehicleID, reserves a seat, walks over with the navigation agent, then hands over to
 * routines that play the climb and slide the figure onto the seat. Alighting slides it to the
 * get-down point, plays the climb out and walks it to GetDownTarget. Update serves both walks, and
 * isGettingOut tells it which one has ended. Seat counts and flags in StaticVariables are shared
 * between passengers, so the order of their TriggerGetIn calls decides who sits where and who is
 * left behind.
 */
#include "game/passengers/AINavMove.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/SeatControl.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"

namespace game {

using engine::GameObject;
using engine::Vector3;
using SV = StaticVariables;

namespace {
// Close enough to count as seated, or to start climbing out.
constexpr float kSettleDistance = 0.05f;

// Where a constant-speed slide from `start` stands after `elapsed` seconds;
// exactly `goal` once it is there, so the slide can end on equality.
Vector3 SlidePosition(const Vector3& start, const Vector3& goal, float speed, float elapsed) {
    const float length = Vector3::Distance(start, goal);
    // Guards the division below when start and goal are the same point.
    if (length <= 0) return goal;
    // The share of the way covered: over 2 units at speed 1, 0.5 s gives 0.25, which is half a
    // unit from the start. The clamp keeps a long frame from overshooting.
    const float t = std::clamp(elapsed * speed / length, 0.0f, 1.0f);
    return t >= 1.0f ? goal : start + (goal - start) * t;
}

// The object that carries the animator, which root motion can move away from the passenger's own
// transform.
GameObject* Model(const engine::Ref<engine::Animator>& animator) {
    engine::Animator* a = animator.Get();
    return a ? a->gameObject() : nullptr;
}
}  // namespace

void AINavMove::Awake() {
    once = once2 = isGettingOut = false;
    // This count is shared, so each passenger that wakes puts it back to 0 for all of them.
    SV::passengersSeated = 0;
    mNavMeshAgent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* agent = mNavMeshAgent.Get()) {
        agent->SetSpeed(Speed);
        agent->SetAcceleration(Acceleration);
        // It walks only when sent; arrival is watched only while it does.
        agent->SetEnabled(false);
    }
    passengerCollider = GetComponent<engine::Collider>();
    if (GameObject* prefab = TransformPrefab.Get()) {
        // Each passenger gets its own target object, so SetGetDownTargetPos can send them to
        // different spots.
        GameObject* made = engine::Instantiate(*prefab);
        made->name = "GetDownTarget";
        GetDownTarget = made;
    }
    // A figure that only sits or stands (this component switched off) has
    // no collider: beside or inside a vehicle it would join the vehicle's body.
    SetPassengerCollider(enabled());
}

void AINavMove::GetReferences() {
    ReferenceManagerInstance = ReferenceManager::Instance();
    ReferenceManager* refs = ReferenceManagerInstance.Get();
    if (!refs) return;
    UIController = refs->UIController;
    GameManager = refs->GameManager;
    // A StopController already set is kept, while the other two references are always taken from
    // the manager.
    if (!StopController) StopController = refs->StopController;
}

// ---- boarding ---------------------------------------------------------------

void AINavMove::TriggerGetIn() {
    // The order matters: the seat control must be known before a seat can be taken, and the
    // walking target is chosen from the seats assigned so far, before this passenger's own seat is
    // counted.
    GetReferences();
    AssignNavMeshTarget();
    if (!CurrentSeatControl) return;
    AssignEmptySeatSitPos();
    AssignGetDownInitPos();
    if (SV::AllSeatsFilled) return;  // left behind: stays where it waits
    SetPassengerCollider(false);
    TriggerWalk();
}

void AINavMove::AssignNavMeshTarget() {
    // At first target is the parent of the seat layouts, one child per vehicle index; below it is
    // overwritten with the place to walk to. The layout is therefore looked up only while
    // CurrentSeatControl is unset, and a failed lookup leaves target alone so a later call can try
    // again.
    if (!CurrentSeatControl) {
        GameObject* layouts = target.Get();
        GameObject* layout = layouts ? layouts->transform().GetChild(SV::VehicleID) : nullptr;
        CurrentSeatControl = layout ? layout->GetComponent<SeatControl>() : nullptr;
        if (!CurrentSeatControl) {
            engine::Log::Error("AINavMove on '" + gameObject()->Path() +
                               "': no SeatControl on child " + std::to_string(SV::VehicleID) +
                               " of its seat layouts '" + (layouts ? layouts->Path() : "(none)") +
                               "'; it stays where it is");
            return;
        }
    }
    SeatControl& seats = *CurrentSeatControl;
    // The rear is used only once the front is full; a vehicle without rear seats keeps the front
    // target throughout.
    target = seats.HasRearSeats && SV::FrontSeatsAssigned ? seats.rearSeatsTarget
                                                          : seats.frontSeatsTarget;
}

void AINavMove::AssignEmptySeatSitPos() {
    SeatControl& seats = *CurrentSeatControl;
    // With rear seats, passengers one and two go to the front, and the second sets
    // FrontSeatsAssigned; three and four go to the back. A fifth finds seatsAssigned at 4, which
    // sets AllSeatsFilled, and TriggerGetIn stops there. Without rear seats the limit is 2, so the
    // third is turned away.
    if (seats.HasRearSeats) {
        if (!SV::FrontSeatsAssigned) {
            AssignAnEmptySeatAtFront();
            if (SV::seatsAssigned == 2) SV::FrontSeatsAssigned = true;
        } else if (!AreAllSeatsFilled(4)) {
            AssignAnEmptySeatAtBack();
        }
    } else if (!AreAllSeatsFilled(2)) {
        AssignAnEmptySeatAtFront();
    }
}

// Does more than test: a match also raises the shared AllSeatsFilled flag, which TriggerGetIn
// reads straight afterwards.
bool AINavMove::AreAllSeatsFilled(int totalSeatsOccupied) {
    if (SV::seatsAssigned != totalSeatsOccupied) return false;
    SV::AllSeatsFilled = true;
    return true;
}

namespace {
// Reserves the seat at once, before the passenger has walked anywhere, so the next one to board
// cannot pick it as well. When no seat is free, sitPos and the shared count stay unchanged.
bool TakeFirstFreeSeat(std::vector<Seat>& seats, engine::Ref<GameObject>& sitPos) {
    for (Seat& seat : seats) {
        if (seat.isOccupied) continue;
        seat.isOccupied = true;
        sitPos = seat.SitPos;
        ++SV::seatsAssigned;
        return true;
    }
    return false;
}
}  // namespace

void AINavMove::AssignAnEmptySeatAtFront() {
    TakeFirstFreeSeat(CurrentSeatControl->FrontSeats, sitPos);
}

void AINavMove::AssignAnEmptySeatAtBack() {
    TakeFirstFreeSeat(CurrentSeatControl->RearSeats, sitPos);
}

void AINavMove::AssignGetDownInitPos() {
    // The get-down point is shared by the passengers of a vehicle, so the first to board places it
    // and the others leave it. The flag is raised before the checks below, so a faulty layout is
    // reported once and not for each passenger.
    if (SV::GetOutInitPosAssigned) return;
    SV::GetOutInitPosAssigned = true;
    SeatControl& seats = *CurrentSeatControl;
    GameObject* getDown = seats.initGetDownPos.Get();
    GameObject* door = target.Get();
    if (seats.FrontSeats.size() < 2 || !seats.FrontSeats[1].SitPos || !getDown || !door) {
        engine::Log::Error("SeatControl on '" + seats.gameObject()->Path() +
                           "' needs two front seats and a get-down point");
        return;
    }
    // The point takes its position from the second front seat and its facing from the place the
    // passenger walks to.
    getDown->transform().SetPositionAndRotation(seats.FrontSeats[1].SitPos->transform().position(),
                                                door->transform().rotation());
}

void AINavMove::TriggerWalk() {
    engine::NavMeshAgent* agent = mNavMeshAgent.Get();
    GameObject* goal = target.Get();
    if (!agent || !goal) {
        engine::Log::Error("AINavMove on '" + gameObject()->Path() +
                           "' cannot walk: it has no navigation agent or no goal");
        return;
    }
    // Enabling the agent also switches on the arrival check in Update, which ignores a disabled
    // one.
    agent->SetEnabled(true);
    agent->SetDestination(goal->transform().position());
    if (engine::Animator* a = animator.Get()) a->CrossFade("Walk", 0.1f);
}

void AINavMove::Update() {
    engine::NavMeshAgent* agent = mNavMeshAgent.Get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    dist = agent->remainingDistance();
    // once lets an arrival count a single time per walk; TriggerWalkOut clears it for the walk
    // away from the vehicle.
    if (dist < ReachDistance && !once) {
        once = true;
        StopNavAgent();
        if (isGettingOut)
            PlayIdleAnim();
        else
            StartRoutine(SitIn());
    }
}

void AINavMove::StopNavAgent() {
    if (engine::NavMeshAgent* agent = mNavMeshAgent.Get()) {
        // A disabled agent no longer steers the figure while the routines place it by hand. Speed
        // and acceleration go to 0 as well, so TriggerWalkOut has to restore them before the next
        // walk.
        agent->SetEnabled(false);
        agent->SetSpeed(0);
        agent->SetAcceleration(0);
    }
}

void AINavMove::PlayIdleAnim() {
    // The collider was switched off for boarding; it returns only here, when the passenger has
    // reached its get-down target.
    SetPassengerCollider(true);
    if (engine::Animator* a = animator.Get()) a->CrossFade("Idle", 0.25f);
}

void AINavMove::GetInVehicle() {
    StartRoutine(SitIn());
}

// Snaps the figure to the boarding place, plays the climb with root motion for SitInTime seconds,
// then slides it onto its reserved seat. Each reference is fetched again after the wait, as it may
// have gone in the meantime.
engine::Routine AINavMove::SitIn() {
    if (GameObject* door = target.Get())
        transform().SetPositionAndRotation(door->transform().position(),
                                           door->transform().rotation());
    engine::SetActiveIfAlive(CarryProp, false);
    if (engine::Animator* a = animator.Get()) {
        a->applyRootMotion = true;
        a->Play("GetIn");
    }
    co_await engine::Wait(SitInTime);

    if (engine::Animator* a = animator.Get()) {
        a->applyRootMotion = false;
        a->Play("Sitting");
    }
    // The climb carried the model: the figure takes over where it ended up.
    if (GameObject* model = Model(animator)) {
        // The figure moves first and the model's offset is cleared second. The other way round,
        // the model would jump back to where the climb began and that position would be copied.
        transform().SetPosition(model->transform().position());
        model->transform().SetLocalPosition(Vector3::Zero());
    }
    GameObject* seat = sitPos.Get();
    if (!seat) co_return;
    transform().SetRotation(seat->transform().rotation());
    co_await Vector3LerpGetIn(gameObject(), seat->transform().position(), 1.0f);
}

// Slides in world space at a constant speed towards a goal fixed when the routine starts. The Ref
// is looked up every frame, so the loop ends once it no longer yields an object.
engine::Routine AINavMove::Vector3LerpGetIn(GameObject* obj, Vector3 goal, float speed) {
    engine::Ref<GameObject> moved = obj;
    const Vector3 start = obj->transform().position();
    // A kid sits higher and further forward, along the world axes.
    if (isKid) goal = goal + Vector3{0, Kid_Y_Offset, Kid_Z_Offset};
    float elapsed = 0;
    while (GameObject* o = moved.Get()) {
        if (o->transform().position() == goal) break;
        o->transform().SetPosition(SlidePosition(start, goal, speed, elapsed));
        elapsed += engine::Time::deltaTime();
        // Counts the passenger slightly before it comes to rest: over 1 unit at speed 1, that is
        // after about 0.95 s. once2 keeps the remaining frames from counting it again.
        if (Vector3::Distance(o->transform().position(), goal) < kSettleDistance && !once2)
            CountSeated();
        if (o->transform().position() == goal) break;
        co_await engine::NextFrame();
    }
}

void AINavMove::CountSeated() {
    once2 = true;
    ++SV::passengersSeated;
    // With ExtraPickStops the first passenger to sit raises the flag; otherwise it takes the full
    // number, so with totalPassengers at 3 only the third does.
    game::StopController* stop = StopController.Get();
    if (stop && stop->ExtraPickStops)
        SV::AllPassengersSeated = true;
    else if (SV::passengersSeated == SV::totalPassengers)
        SV::AllPassengersSeated = true;
}

// ---- riding ------------------------------------------------------------------

void AINavMove::SetGetDownTargetPos(GameObject* Pos) {
    GameObject* t = GetDownTarget.Get();
    if (!t || !Pos) return;
    t->transform().SetPositionAndRotation(Pos->transform().position(), Pos->transform().rotation());
}

void AINavMove::SetTargetParent(GameObject* Parent) {
    // Acts on whatever target holds now: the boarding place after AssignNavMeshTarget, but the
    // passenger's own GetDownTarget once TriggerWalkOut has run.
    if (GameObject* t = target.Get()) t->transform().SetParent(Parent, true);
}

void AINavMove::SetGetDownInitPosParent(GameObject* Parent) {
    // The flag is shared, so when several passengers get this call only the first moves the point.
    // Clearing it also lets the next boarding place the point anew.
    if (!SV::GetOutInitPosAssigned) return;
    SV::GetOutInitPosAssigned = false;
    if (!CurrentSeatControl) return;
    if (GameObject* getDown = CurrentSeatControl->initGetDownPos.Get())
        getDown->transform().SetParent(Parent, true);
}

// ---- alighting -----------------------------------------------------------------

void AINavMove::GetOut() {
    // A slide onto the seat may still be running and would fight the new one over the figure's
    // position.
    StopAllRoutines();
    GameObject* getDown = CurrentSeatControl ? CurrentSeatControl->initGetDownPos.Get() : nullptr;
    if (!getDown) {
        engine::Log::Error("AINavMove on '" + gameObject()->Path() +
                           "' has no get-down point to leave by");
        return;
    }
    StartRoutine(Vector3LerpGetDown(gameObject(), getDown->transform().position(), 1.25f));
}

// Slides the figure from its seat to the get-down point and starts the climb out once it is within
// 0.05 of it, without waiting for an exact match. At speed 1.25, a distance of 1 unit takes about
// 0.76 s.
engine::Routine AINavMove::Vector3LerpGetDown(GameObject* obj, Vector3 goal, float speed) {
    engine::Ref<GameObject> moved = obj;
    const Vector3 start = obj->transform().position();
    float elapsed = 0;
    while (GameObject* o = moved.Get()) {
        o->transform().SetPosition(SlidePosition(start, goal, speed, elapsed));
        elapsed += engine::Time::deltaTime();
        if (Vector3::Distance(o->transform().position(), goal) < kSettleDistance) {
            StartRoutine(InitiateGettingOut());
            co_return;
        }
        co_await engine::NextFrame();
    }
}

// Turns the figure to the get-down point's facing, so that root motion carries the climb in that
// direction, and allows it the same SitInTime as the climb in.
engine::Routine AINavMove::InitiateGettingOut() {
    if (CurrentSeatControl)
        if (GameObject* getDown = CurrentSeatControl->initGetDownPos.Get())
            transform().SetRotation(getDown->transform().rotation());
    if (engine::Animator* a = animator.Get()) {
        a->applyRootMotion = true;
        a->Play("GetOut");
    }
    co_await engine::Wait(SitInTime);
    TriggerWalkOut();
}

void AINavMove::TriggerWalkOut() {
    if (engine::Animator* a = animator.Get()) a->applyRootMotion = false;
    // Unlike in SitIn, the place where the climb ended is dropped: the figure is put at the
    // boarding place instead.
    if (GameObject* model = Model(animator)) model->transform().SetLocalPosition(Vector3::Zero());
    if (GameObject* door = target.Get())
        transform().SetPositionAndRotation(door->transform().position(),
                                           door->transform().rotation());
    // Off the vehicle: a figure standing at the stop is no part of the
    // vehicle's body and does not ride away with it.
    transform().SetParent(nullptr, true);
    // Only now, because the lines above still needed target as the boarding place.
    target = GetDownTarget;
    // Rearms the arrival check in Update; with isGettingOut set, that arrival leads to the idle
    // pose and not to SitIn.
    once = false;
    isGettingOut = true;
    mNavMeshAgent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* agent = mNavMeshAgent.Get()) {
        agent->SetSpeed(Speed);
        agent->SetAcceleration(Acceleration);
    }
    if (hasActiveProp) engine::SetActiveIfAlive(CarryProp, true);
    TriggerWalk();
}

// ---- spare blends --------------------------------------------------------------

engine::Routine AINavMove::Vector3LocalLerp(GameObject* obj, Vector3 goal, float speed) {
    engine::Ref<GameObject> moved = obj;
    // Works in the parent's space, so the slide stays right while the parent moves.
    const Vector3 start = obj->transform().localPosition();
    float elapsed = 0;
    while (GameObject* o = moved.Get()) {
        if (o->transform().localPosition() == goal) break;
        o->transform().SetLocalPosition(SlidePosition(start, goal, speed, elapsed));
        elapsed += engine::Time::deltaTime();
        if (o->transform().localPosition() == goal) break;
        co_await engine::NextFrame();
    }
}

engine::Routine AINavMove::QuaternionLerp(GameObject* obj, engine::Quaternion goal, float speed) {
    engine::Ref<GameObject> turned = obj;
    const engine::Quaternion start = obj->transform().rotation();
    const float angle = engine::Quaternion::Angle(start, goal);
    float elapsed = 0;
    while (GameObject* o = turned.Get()) {
        // speed is in the unit Angle returns, per second: an angle of 90 at speed 45 is half done
        // after 1 s. An angle of 0 gives t = 1 at once, which avoids the division and ends on the
        // first pass.
        const float t = angle > 0 ? std::clamp(elapsed * speed / angle, 0.0f, 1.0f) : 1.0f;
        o->transform().SetRotation(t >= 1.0f ? goal : engine::Quaternion::Slerp(start, goal, t));
        elapsed += engine::Time::deltaTime();
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

void AINavMove::SetPassengerCollider(bool state) {
    if (engine::Collider* c = passengerCollider.Get()) c->SetEnabled(state);
}

}  // namespace game

using game::AINavMove;

KERBSIDE_COMPONENT(AINavMove, "AINavMove") {
    // Registers the settings and operations under their text names. mNavMeshAgent is listed as
    // well, but Awake replaces it with the component it finds, and GetDownTarget is replaced when
    // TransformPrefab is set.
    type.Field("StopController", &AINavMove::StopController)
        .Field("animator", &AINavMove::animator)
        .Field("target", &AINavMove::target)
        .Field("TransformPrefab", &AINavMove::TransformPrefab)
        .Field("GetDownTarget", &AINavMove::GetDownTarget)
        .Field("sitPos", &AINavMove::sitPos)
        .Field("mNavMeshAgent", &AINavMove::mNavMeshAgent)
        .Field("Speed", &AINavMove::Speed)
        .Field("Acceleration", &AINavMove::Acceleration)
        .Field("ReachDistance", &AINavMove::ReachDistance)
        .Field("SitInTime", &AINavMove::SitInTime)
        .Field("CarryProp", &AINavMove::CarryProp)
        .Field("hasActiveProp", &AINavMove::hasActiveProp)
        .Field("isKid", &AINavMove::isKid)
        .Field("Kid_Y_Offset", &AINavMove::Kid_Y_Offset)
        .Field("Kid_Z_Offset", &AINavMove::Kid_Z_Offset)
        .Op("TriggerGetIn", &AINavMove::TriggerGetIn)
        .Op("SetGetDownTargetPos", &AINavMove::SetGetDownTargetPos)
        .Op("SetTargetParent", &AINavMove::SetTargetParent)
        .Op("SetGetDownInitPosParent", &AINavMove::SetGetDownInitPosParent)
        .Op("TriggerGetOut", &AINavMove::TriggerGetOut)
        .Op("SetPassengerCollider", &AINavMove::SetPassengerCollider)
        .Op("GetInVehicle", &AINavMove::GetInVehicle);
}
