#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/Component.h"

namespace engine {

// Walks its object over a navigation mesh to a destination, around
// obstacles and other agents. The agent moves the object's Transform (world
// position = point on the mesh + baseOffset up) and, with updateRotation,
// turns it towards where it is going.
//
// Enabled: the agent joins the mesh under it (the closest point of a mesh of
// its agent type within 2 m, or two radii, sideways and its height up or
// down); when there is none yet it waits and joins as soon as a surface
// builds there. Disabled: it leaves the mesh and forgets
// its path. Moving the object from code while enabled warps the agent to the
// new place (the destination is kept and re-planned).
//
// remainingDistance is the path length still to walk: 0 with no destination,
// infinity while a destination is set but cannot be planned (no mesh yet),
// and it falls to (about) 0 on arrival. The agent arrives when it is within
// stoppingDistance of the end of its path, and then stands still.
class NavMeshAgent : public Component {
public:
    using PathStatus = NavigationSystem::PathStatus;

    // Which surfaces it may use (NavMeshSurface::agentType).
    int agentType = 0;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;
    bool updatePosition = true;
    bool updateRotation = true;

    float speed() const { return speed_; }
    void SetSpeed(float value);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    bool obstacleAvoidance() const { return obstacleAvoidance_; }
    void SetObstacleAvoidance(bool value);
    // A stopped agent keeps its path but slows to a halt.
    bool isStopped() const { return isStopped_; }
    void SetStopped(bool value);

    // Plans a path at once. False when the agent is disabled, not on a mesh
    // yet (the destination is kept and planned once it is), or when no mesh
    // point lies near `target`.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const;
    // Forgets the destination; the agent stops where it is.
    void ResetPath();
    // Puts the agent at `position` (the closest mesh point) at once.
    bool Warp(const Vector3& position);

    bool isOnNavMesh() const;
    bool hasPath() const;
    float remainingDistance() const;
    PathStatus pathStatus() const;
    Vector3 velocity() const;
    // Corners of the path still to walk, from the agent's position.
    std::vector<Vector3> pathCorners() const;

    // Crowd parameters for the system; not for game code.
    int NavigationId() const { return navId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool obstacleAvoidance_ = true;
    bool isStopped_ = false;
    int navId_ = 0;
};

}  // namespace engine
