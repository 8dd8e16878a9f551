#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/object/Component.h"

namespace engine {

class GameObject;

// Builds a navigation mesh at run time from the NavMeshGeometry components
// on its object and every active child below it (enabled ones only), and
// from the objects listed in `sources` and their active children: a surface
// can cover just part of a large world (the walkways round one bus stop)
// without moving that geometry under it. The mesh is built in world space,
// where the geometry stands at that moment.
//
// It builds each time it becomes enabled (unless buildOnEnable is off) and
// whenever BuildNavMesh is called; disabling it removes its mesh, and agents
// standing on it wait until a mesh exists again. A failed build (nothing
// walkable, too many vertices) leaves no mesh and logs one error naming the
// object.
class NavMeshSurface : public Component {
public:
    // Agents use only surfaces of their own type (people on pavements,
    // cars on roads).
    int agentType = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    // Voxel size: smaller follows the geometry more closely and builds slower.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 128;
    int maxAgents = 128;
    bool buildOnEnable = true;
    // More geometry to build from, each object with its children; missing
    // or inactive ones are skipped, ones under this surface count once.
    std::vector<Ref<GameObject>> sources;

    // Gathers the geometry and builds now; false (with the reason logged)
    // when nothing could be built.
    bool BuildNavMesh();
    // The same, with `extra` geometry gathered elsewhere added to this
    // surface's own (a builder that picks geometry from around the scene).
    bool BuildNavMeshWith(const NavigationSystem::BuildSource& extra);
    // Adds the enabled geometry on `object` and its active children, in
    // world space, to `source` (what a surface gathers below itself).
    static void GatherGeometry(const GameObject& object, NavigationSystem::BuildSource& source);
    // Removes the built mesh, if any.
    void RemoveData();
    bool hasData() const;
    // Numbers from the last build, for checks and tools.
    const NavigationSystem::BuildResult& lastBuild() const { return lastBuild_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int surfaceId_ = 0;
    NavigationSystem::BuildResult lastBuild_;
};

}  // namespace engine
