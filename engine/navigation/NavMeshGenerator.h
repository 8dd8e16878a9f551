#pragma once
// Engine-private: exposes Detour types. Only engine/navigation sources include it.
#include <DetourNavMesh.h>

#include <memory>
#include <string>

#include "engine/navigation/NavigationSystem.h"

namespace engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Turns triangles into a tiled Detour mesh with Recast: rasterise, filter
// ledges and low ceilings, clear obstacle volumes, erode by the agent radius,
// then regions, contours, polygons and height detail per tile.
class NavMeshGenerator {
public:
    static NavMeshPtr Build(const NavigationSystem::BuildSource& source,
                            const NavigationSystem::BuildSettings& settings,
                            NavigationSystem::BuildResult& result);
};

}  // namespace engine
