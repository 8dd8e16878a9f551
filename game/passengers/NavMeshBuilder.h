#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Builds a navigation surface at run time over the geometry around a place
// (a stop), so the whole city never has to be built for its walkers. The
// surface gets its own geometry plus the NavMeshGeometry found under the
// source objects (named directly or by scene path, such as the city's
// blocks), cut down to the triangles inside a box round the region centre.
// It builds every time it is enabled and on BuildNavMesh; with
// RebuildWhenMoved it builds again once the region centre has moved.
class NavMeshBuilder : public engine::Component {
public:
    engine::Ref<engine::NavMeshSurface> Surface;
    std::vector<engine::Ref<engine::GameObject>> Sources;
    // Scene paths looked up at each build (a template cannot point at the
    // scene it is placed in); missing ones are skipped.
    std::vector<std::string> SourcePaths;
    // Box size round the region centre, in its own axes; zero: no limit.
    engine::Vector3 RegionSize;
    // None: this object.
    engine::Ref<engine::GameObject> RegionCentre;
    bool RebuildWhenMoved = false;
    float MoveTolerance = 1.0f;

    bool BuildNavMesh();
    // What a build would take from the sources, for checks and tools.
    engine::NavigationSystem::BuildSource GatherSources() const;
    int builds() const { return builds_; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::GameObject* Centre() const;
    engine::Vector3 builtAt_;
    int builds_ = 0;
};

}  // namespace game
