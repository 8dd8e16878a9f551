#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSubsystem.h"
#include "engine/core/Vector3.h"

namespace engine {

class Engine;
class NavMeshAgent;

// The navigation meshes built by the surfaces of the running engine and the
// agents that walk on them. Each built surface has its own mesh and its own
// crowd; an agent joins the closest mesh of its agent type when it is enabled
// (or when a mesh appears under it later). Paths never cross from one surface
// to another.
//
// Agents move in the fixed steps (after FixedUpdate, with the fixed step
// length), so they follow the time scale, stand still at 0, and every game
// Update sees positions and remaining distances of the current step.
// Destinations are planned at once when set: a remaining distance is correct
// in the same frame as the call that set it.
class NavigationSystem : public EngineSubsystem {
public:
    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

    // What a surface hands in to build: world-space triangles, each marked
    // walkable or obstacle, and obstacle boxes (8 corners each) whose whole
    // volume is cleared of walkable ground.
    struct BuildSource {
        std::vector<Vector3> vertices;
        std::vector<int> indices;
        std::vector<bool> obstacleTriangle;  // one per triangle
        std::vector<std::vector<Vector3>> obstacleBoxes;
    };
    struct BuildSettings {
        int agentType = 0;
        float agentRadius = 0.5f;
        float agentHeight = 2.0f;
        float maxClimb = 0.4f;
        float maxSlope = 45.0f;  // degrees
        float cellSize = 0.2f;
        float cellHeight = 0.1f;
        int tileSize = 128;  // cells along one side of a tile
        int maxAgents = 128;
    };
    struct BuildResult {
        bool ok = false;
        std::string error;
        int tiles = 0;
        int polygons = 0;
        Vector3 boundsMin, boundsMax;
    };
    enum class PathStatus { Complete = 0, Partial = 1, Invalid = 2 };

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The running engine's system (made on first use).
    static NavigationSystem& Current();

    // ---- surfaces (used by NavMeshSurface)
    int NewSurfaceId() { return nextSurfaceId_++; }
    // Builds (or rebuilds) the mesh of `surfaceId`. Agents on the old mesh
    // move to the new one where they stand and keep their destinations. On
    // failure the old mesh is gone too and the error is in the result.
    BuildResult BuildSurface(int surfaceId, const BuildSource& source,
                             const BuildSettings& settings);
    void RemoveSurface(int surfaceId);
    bool HasSurface(int surfaceId) const;
    int SurfaceCount() const;

    // ---- queries
    // The closest point on any mesh of `agentType` within `maxDistance`.
    bool SamplePosition(const Vector3& position, float maxDistance, int agentType,
                        Vector3* hit) const;
    // Corner points of the shortest path (start and end included); the status
    // says whether it reaches `to` or stops at the closest reachable point.
    PathStatus CalculatePath(const Vector3& from, const Vector3& to, int agentType,
                             std::vector<Vector3>* corners) const;

    // ---- agents (used by NavMeshAgent)
    int AddAgent(NavMeshAgent& agent);
    void RemoveAgent(int agentId);
    void RefreshAgentParams(int agentId);
    bool SetDestination(int agentId, const Vector3& destination);
    void ResetPath(int agentId);
    bool Warp(int agentId, const Vector3& position);
    bool IsOnNavMesh(int agentId) const;
    bool HasPath(int agentId) const;
    float RemainingDistance(int agentId) const;
    PathStatus GetPathStatus(int agentId) const;
    Vector3 Velocity(int agentId) const;
    Vector3 Destination(int agentId) const;
    std::vector<Vector3> PathCorners(int agentId) const;

    // Moves every agent by one step. Called by the engine after FixedUpdate;
    // benchmarks may call it directly.
    void FixedStep(float dt) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int nextSurfaceId_ = 1;
};

}  // namespace engine
