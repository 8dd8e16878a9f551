/*
 * Connects a component to the NavigationSystem, which does the planning and moving. OnEnable
 * obtains an id, OnDisable gives it back, and an id of 0 in between means the agent is not
 * registered. Setters store their value on the component first and then ask the system to refresh,
 * so a value set while disabled is kept for the next enable. Queries go to the system by id and
 * return a neutral value when there is none.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
// Unlike the other methods, which use NavigationSystem::Current(), this lookup accepts that no
// engine is current or that it has no navigation subsystem, and returns null.
NavigationSystem* SystemOrNull() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindSubsystem<NavigationSystem>() : nullptr;
}
}  // namespace

void NavMeshAgent::OnEnable() {
    navId_ = NavigationSystem::Current().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (navId_ == 0) return;
    if (NavigationSystem* s = SystemOrNull()) s->RemoveAgent(navId_);
    // Cleared even when the system was not found, so later calls take the unregistered branch
    // instead of using an old id.
    navId_ = 0;
}

void NavMeshAgent::SetSpeed(float value) {
    // Negative speeds become 0.
    speed_ = std::max(0.0f, value);
    if (navId_) NavigationSystem::Current().RefreshAgentParams(navId_);
}

void NavMeshAgent::SetAcceleration(float value) {
    acceleration_ = std::max(0.0f, value);
    if (navId_) NavigationSystem::Current().RefreshAgentParams(navId_);
}

void NavMeshAgent::SetRadius(float value) {
    // Keeps the radius above zero: 0 or a negative value is stored as 0.01. SetHeight applies the
    // same floor.
    radius_ = std::max(0.01f, value);
    if (navId_) NavigationSystem::Current().RefreshAgentParams(navId_);
}

void NavMeshAgent::SetHeight(float value) {
    height_ = std::max(0.01f, value);
    if (navId_) NavigationSystem::Current().RefreshAgentParams(navId_);
}

void NavMeshAgent::SetObstacleAvoidance(bool value) {
    obstacleAvoidance_ = value;
    if (navId_) NavigationSystem::Current().RefreshAgentParams(navId_);
}

void NavMeshAgent::SetStopped(bool value) {
    isStopped_ = value;
    if (navId_) NavigationSystem::Current().RefreshAgentParams(navId_);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // The target is not remembered here, so the caller has to set it again after enabling the
    // agent.
    if (!navId_) {
        Log::Warning("NavMeshAgent on '" + gameObject()->Path() +
                     "': SetDestination on a disabled agent is ignored");
        return false;
    }
    return NavigationSystem::Current().SetDestination(navId_, target);
}

Vector3 NavMeshAgent::destination() const {
    // Without an id the object's own position is returned, so a disabled agent appears to be at
    // its destination.
    return navId_ ? NavigationSystem::Current().Destination(navId_) : transform().position();
}

void NavMeshAgent::ResetPath() {
    if (navId_) NavigationSystem::Current().ResetPath(navId_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!navId_) {
        // The object still moves; false here means only that it was not placed on a mesh.
        transform().SetPosition(position);
        return false;
    }
    return NavigationSystem::Current().Warp(navId_, position);
}

bool NavMeshAgent::isOnNavMesh() const {
    return navId_ && NavigationSystem::Current().IsOnNavMesh(navId_);
}

bool NavMeshAgent::hasPath() const {
    return navId_ && NavigationSystem::Current().HasPath(navId_);
}

float NavMeshAgent::remainingDistance() const {
    // A disabled agent reads 0, the same as one that has arrived, so check hasPath or pathStatus
    // to tell them apart.
    return navId_ ? NavigationSystem::Current().RemainingDistance(navId_) : 0.0f;
}

NavMeshAgent::PathStatus NavMeshAgent::pathStatus() const {
    return navId_ ? NavigationSystem::Current().GetPathStatus(navId_) : PathStatus::Invalid;
}

Vector3 NavMeshAgent::velocity() const {
    return navId_ ? NavigationSystem::Current().Velocity(navId_) : Vector3{};
}

std::vector<Vector3> NavMeshAgent::pathCorners() const {
    return navId_ ? NavigationSystem::Current().PathCorners(navId_) : std::vector<Vector3>{};
}

}  // namespace engine

using engine::NavMeshAgent;

KERBSIDE_COMPONENT(NavMeshAgent, "NavMeshAgent") {
    // Values with a setter are registered as properties, so writes through reflection are clamped
    // and refresh the system too. The plain fields are bound directly and trigger no refresh.
    type.Field("agentType", &NavMeshAgent::agentType)
        .Property("speed", &NavMeshAgent::speed, &NavMeshAgent::SetSpeed)
        .Property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::SetAcceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Property("radius", &NavMeshAgent::radius, &NavMeshAgent::SetRadius)
        .Property("height", &NavMeshAgent::height, &NavMeshAgent::SetHeight)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Property("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance,
                  &NavMeshAgent::SetObstacleAvoidance)
        .Property("isStopped", &NavMeshAgent::isStopped, &NavMeshAgent::SetStopped)
        .Op("ResetPath", &NavMeshAgent::ResetPath);
}
