/*
 * Collects world-space triangles from object trees and hands them to the navigation system as one
 * surface, which it then tracks by id. Enabling the component builds when buildOnEnable is set;
 * disabling or destroying it removes the mesh. A build walks the surface's own tree first, then
 * the listed sources, then the extra geometry, and passes the merged lists with the settings to
 * BuildSurface. The id is drawn on the first build and kept, so later builds replace the same
 * mesh.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// Recurses depth first. The starting object's own active state is not checked here, so that is up
// to the caller; an inactive child cuts off its whole branch.
void NavMeshSurface::GatherGeometry(const GameObject& object,
                                    NavigationSystem::BuildSource& source) {
    for (NavMeshGeometry* g : object.GetComponents<NavMeshGeometry>()) {
        if (!g->enabled()) continue;
        const size_t before = source.indices.size();
        g->AppendWorldTriangles(source.vertices, source.indices);
        const bool obstacle = g->area == NavMeshGeometry::Area::Obstacle;
        // Keeps one flag per triangle: resize fills only the new entries, so going from 12 to 24
        // triangles flags the last 12 and leaves the earlier ones alone.
        source.obstacleTriangle.resize(source.indices.size() / 3, obstacle);
        if (obstacle && g->shape == NavMeshGeometry::Shape::Box && source.indices.size() > before)
            source.obstacleBoxes.push_back(g->WorldBoxCorners());
    }
    for (const GameObject* child : object.transform().children())
        if (child->activeSelf()) GatherGeometry(*child, source);
}

bool NavMeshSurface::BuildNavMesh() {
    return BuildNavMeshWith({});
}

bool NavMeshSurface::BuildNavMeshWith(const NavigationSystem::BuildSource& extra) {
    NavigationSystem& nav = NavigationSystem::Current();
    if (surfaceId_ == 0) surfaceId_ = nav.NewSurfaceId();

    NavigationSystem::BuildSource source;
    GatherGeometry(*gameObject(), source);
    for (const Ref<GameObject>& ref : sources) {
        const GameObject* more = ref.Get();
        if (!more || !more->activeInHierarchy()) continue;
        // The first gather already covered this tree, and a second pass would duplicate its
        // triangles.
        if (more == gameObject() || more->transform().IsChildOf(*gameObject())) continue;
        GatherGeometry(*more, source);
    }
    // Read before the insert, because extra's indices count from zero in its own vertex list. Its
    // flags need one entry per triangle to stay aligned.
    const int offset = static_cast<int>(source.vertices.size());
    source.vertices.insert(source.vertices.end(), extra.vertices.begin(), extra.vertices.end());
    for (int i : extra.indices) source.indices.push_back(i + offset);
    source.obstacleTriangle.insert(source.obstacleTriangle.end(), extra.obstacleTriangle.begin(),
                                   extra.obstacleTriangle.end());
    source.obstacleBoxes.insert(source.obstacleBoxes.end(), extra.obstacleBoxes.begin(),
                                extra.obstacleBoxes.end());

    NavigationSystem::BuildSettings settings;
    settings.agentType = agentType;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.maxClimb = maxClimb;
    settings.maxSlope = maxSlope;
    settings.cellSize = cellSize;
    settings.cellHeight = cellHeight;
    settings.tileSize = tileSize;
    settings.maxAgents = maxAgents;

    lastBuild_ = nav.BuildSurface(surfaceId_, source, settings);
    if (!lastBuild_.ok)
        Log::Error("NavMeshSurface on '" + gameObject()->Path() +
                   "': no navigation mesh built: " + lastBuild_.error);
    return lastBuild_.ok;
}

// Does nothing without an engine or navigation system. The id is kept, so a repeated call finds no
// surface to remove and a later build reuses it.
void NavMeshSurface::RemoveData() {
    if (surfaceId_ == 0) return;
    Engine* e = Engine::CurrentOrNull();
    if (NavigationSystem* nav = e ? e->FindSubsystem<NavigationSystem>() : nullptr)
        nav->RemoveSurface(surfaceId_);
}

bool NavMeshSurface::hasData() const {
    if (surfaceId_ == 0) return false;
    Engine* e = Engine::CurrentOrNull();
    NavigationSystem* nav = e ? e->FindSubsystem<NavigationSystem>() : nullptr;
    return nav && nav->HasSurface(surfaceId_);
}

void NavMeshSurface::OnEnable() {
    if (buildOnEnable) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    RemoveData();
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}

}  // namespace engine

using engine::NavMeshSurface;

KERBSIDE_COMPONENT(NavMeshSurface, "NavMeshSurface") {
    type.Field("agentType", &NavMeshSurface::agentType)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("maxClimb", &NavMeshSurface::maxClimb)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("tileSize", &NavMeshSurface::tileSize)
        .Field("maxAgents", &NavMeshSurface::maxAgents)
        .Field("buildOnEnable", &NavMeshSurface::buildOnEnable)
        .Field("sources", &NavMeshSurface::sources)
        .Op("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
        .Op("RemoveData", &NavMeshSurface::RemoveData);
}
