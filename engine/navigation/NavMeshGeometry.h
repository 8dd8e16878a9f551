#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/object/Component.h"

namespace engine {

// Static geometry that a navigation surface above it in the hierarchy turns
// into a navigation mesh. The shape is given in this object's local space and
// placed with its world pose when the surface builds (moving it afterwards
// changes nothing until the next build).
//
// Walkable geometry is ground: its upward faces (within the surface's slope
// limit) become mesh. Obstacle geometry blocks: nothing under, inside or on
// top of it is walkable, and agents keep their radius away from it. Building
// footprints should be obstacle boxes; a hollow walkable box would leave an
// unreachable island of floor inside.
//
// Physics colliders can feed the same data later: a collider only needs to
// report its triangles through AppendWorldTriangles.
class NavMeshGeometry : public Component {
public:
    enum class Shape { Box = 0, Mesh = 1 };
    enum class Area { Walkable = 0, Obstacle = 1 };

    Shape shape = Shape::Box;
    Area area = Area::Walkable;
    // Box: centre and full size in local units.
    Vector3 center;
    Vector3 size = Vector3::One();
    // Mesh: corner positions and three indices per triangle. A face is an
    // upper side when (b - a) x (c - a) points up, i.e. its corners run
    // clockwise seen from above.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    // Adds this shape's triangles, in world space, to `verts`/`indices`
    // (indices are offset by the vertices already there). A mesh with an
    // index out of range adds nothing and logs an error naming the object.
    void AppendWorldTriangles(std::vector<Vector3>& verts, std::vector<int>& indices) const;
    // The eight world-space corners of the box (empty for a mesh).
    std::vector<Vector3> WorldBoxCorners() const;
};

}  // namespace engine
