#include "game/passengers/AIMovement.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
// Closer than this to a waypoint is there.
constexpr float kArrival = 0.5f;
// Beyond this from every camera a figure is a few pixels tall: it walks its
// loop without meeting things, which costs nothing, where the controller's
// sweeps through the city cost the most of a headless step.
constexpr float kSeenRange = 80.0f;

// Without any camera nothing tells what is seen, so every walker meets things.
bool MaybeSeen(const engine::Vector3& at) {
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    if (cameras.empty()) return true;
    for (const engine::Camera* c : cameras)
        if ((c->transform().position() - at).SqrMagnitude() <= kSeenRange * kSeenRange) return true;
    return false;
}
}  // namespace

void AIMovement::Awake() {
    thisCharcterController = GetComponent<engine::CharacterController>();
    thisAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

void AIMovement::Play(const std::string& state) {
    if (engine::Animator* a = thisAnimator.Get())
        if (!state.empty()) a->Play(state);
}

void AIMovement::Update() {
    if (currentWaypoint >= static_cast<int>(waypoints.size())) {
        if (Loop) currentWaypoint = 0;  // starts over on the next frame
        return;
    }
    currentTarget = waypoints[static_cast<size_t>(currentWaypoint)];
    engine::GameObject* point = currentTarget.Get();
    if (!point) {
        ++currentWaypoint;  // a removed waypoint is passed over
        return;
    }
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 here = transform().position();
    // The walker keeps its own height: only where the point is on the ground counts.
    engine::Vector3 goal = point->transform().position();
    goal.y = here.y;
    moveDirection = goal - here;

    if (moveDirection.Magnitude() >= kArrival) {
        transform().SetRotation(engine::Quaternion::LookRotation(moveDirection));
        const engine::Vector3 step = moveDirection.Normalized() * speed * dt;
        engine::CharacterController* cc = thisCharcterController.Get();
        if (cc && MaybeSeen(here))
            cc->Move(step);
        else
            transform().SetPosition(here + step);
        Play(WalkAnimation);
        return;
    }

    transform().SetPosition(goal);
    if (rand >= 0 && rand < static_cast<int>(IdleAnimations.size()))
        Play(IdleAnimations[static_cast<size_t>(rand)]);
    if (!doPause) {
        ++currentWaypoint;
        return;
    }
    pauseTime += dt;
    if (pauseTime >= PauseDuration) {
        pauseTime = 0;
        ++currentWaypoint;
        rand = engine::Engine::Current().random().Range(0, static_cast<int>(IdleAnimations.size()));
    }
}

}  // namespace game

using game::AIMovement;

KERBSIDE_COMPONENT(AIMovement, "AIMovement") {
    type.Field("Loop", &AIMovement::Loop)
        .Field("doPause", &AIMovement::doPause)
        .Field("PauseDuration", &AIMovement::PauseDuration)
        .Field("waypoints", &AIMovement::waypoints)
        .Field("speed", &AIMovement::speed)
        .Field("currentWaypoint", &AIMovement::currentWaypoint)
        .Field("AIObject", &AIMovement::AIObject)
        .Field("IdleAnimations", &AIMovement::IdleAnimations)
        .Field("WalkAnimation", &AIMovement::WalkAnimation);
}
