/*
 * Gathers triangles and obstacle boxes from the source objects, drops those that miss the region
 * box and hands the rest to the surface to build. Enabling the component builds at once, and the
 * late update builds again when the centre has strayed from the position noted at the last build.
 * Gathering alone changes neither that position nor the build count.
 */
#include "game/passengers/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

using engine::GameObject;
using engine::NavigationSystem;
using engine::Vector3;

namespace {

// The region as a box in the centre's own frame.
struct Region {
    const GameObject* centre = nullptr;
    // Half the box size on each axis: a RegionSize.x of 20 covers -10 to 10.
    Vector3 half;
    bool limited = false;

    // Compares the bounds of the points, not their exact shape, so a triangle passing just outside
    // a corner may be kept. In return, a large triangle that spans the box with its corners all
    // outside is not lost. With half.x 10, points at x 8, 14 and 20 pass on that axis, while 12,
    // 14 and 20 fail because 12 > 10.
    bool Overlaps(const std::vector<Vector3>& worldPoints) const {
        if (!limited) return true;
        Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
        for (const Vector3& w : worldPoints) {
            const Vector3 p = centre->transform().InverseTransformPoint(w);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        return lo.x <= half.x && hi.x >= -half.x && lo.y <= half.y && hi.y >= -half.y &&
               lo.z <= half.z && hi.z >= -half.z;
    }
};

// Keeps the triangles (and obstacle boxes) of `all` that reach into the region.
void AppendInRegion(const NavigationSystem::BuildSource& all, const Region& region,
                    NavigationSystem::BuildSource& out) {
    // Leftover indices that do not complete a triangle are ignored: seven indices give two
    // triangles.
    for (size_t t = 0; t * 3 + 2 < all.indices.size(); ++t) {
        const Vector3 a = all.vertices[static_cast<size_t>(all.indices[t * 3])];
        const Vector3 b = all.vertices[static_cast<size_t>(all.indices[t * 3 + 1])];
        const Vector3 c = all.vertices[static_cast<size_t>(all.indices[t * 3 + 2])];
        if (!region.Overlaps({a, b, c})) continue;
        // Indices in `all` refer to its own vertices, so each kept triangle gets three new ones
        // and is renumbered. With six vertices already in `out`, the next triangle is 6, 7, 8.
        const int base = static_cast<int>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), {a, b, c});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
        // Pushed once per kept triangle to stay in step with the indices; a missing flag counts as
        // false.
        out.obstacleTriangle.push_back(t < all.obstacleTriangle.size() && all.obstacleTriangle[t]);
    }
    for (const auto& box : all.obstacleBoxes)
        if (region.Overlaps(box)) out.obstacleBoxes.push_back(box);
}

}  // namespace

GameObject* NavMeshBuilder::Centre() const {
    GameObject* c = RegionCentre.Get();
    return c ? c : gameObject();
}

NavigationSystem::BuildSource NavMeshBuilder::GatherSources() const {
    std::vector<const GameObject*> roots;
    for (const auto& s : Sources)
        if (const GameObject* o = s.Get()) roots.push_back(o);
    for (const std::string& path : SourcePaths)
        if (const GameObject* o = GameObject::Find(path)) roots.push_back(o);

    Region region;
    region.centre = Centre();
    region.half = RegionSize * 0.5f;
    // All three sizes must be positive. A size of (50, 0, 50) lifts the limit altogether instead
    // of giving a flat box.
    region.limited = RegionSize.x > 0 && RegionSize.y > 0 && RegionSize.z > 0;

    NavigationSystem::BuildSource out;
    for (const GameObject* root : roots) {
        if (!root->activeInHierarchy()) continue;
        NavigationSystem::BuildSource all;
        engine::NavMeshSurface::GatherGeometry(*root, all);
        AppendInRegion(all, region, out);
    }
    return out;
}

bool NavMeshBuilder::BuildNavMesh() {
    engine::NavMeshSurface* surface = Surface.Get();
    if (!surface) {
        engine::Log::Error("NavMeshBuilder on '" + gameObject()->Path() +
                           "' has no Surface to build");
        return false;
    }
    // Noted before the result is known, so a build that returns false still counts and still moves
    // the reference position.
    builtAt_ = Centre()->transform().position();
    ++builds_;
    return surface->BuildNavMeshWith(GatherSources());
}

void NavMeshBuilder::OnEnable() {
    BuildNavMesh();
}

void NavMeshBuilder::LateUpdate() {
    if (!RebuildWhenMoved) return;
    // Measured from the last build, not the last frame, so slow drift adds up: with a tolerance of
    // 1, steps of 0.4 trigger a build at the third, at 1.2.
    if (Vector3::Distance(Centre()->transform().position(), builtAt_) > MoveTolerance)
        BuildNavMesh();
}

}  // namespace game

using game::NavMeshBuilder;

KERBSIDE_COMPONENT(NavMeshBuilder, "NavMeshBuilder") {
    type.Field("Surface", &NavMeshBuilder::Surface)
        .Field("Sources", &NavMeshBuilder::Sources)
        .Field("SourcePaths", &NavMeshBuilder::SourcePaths)
        .Field("RegionSize", &NavMeshBuilder::RegionSize)
        .Field("RegionCentre", &NavMeshBuilder::RegionCentre)
        .Field("RebuildWhenMoved", &NavMeshBuilder::RebuildWhenMoved)
        .Field("MoveTolerance", &NavMeshBuilder::MoveTolerance)
        .Op("BuildNavMesh", &NavMeshBuilder::BuildNavMesh);
}
