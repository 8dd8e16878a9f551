#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh for the static world (roads, buildings, terrain), solid
// or as a trigger. It cannot be part of a body: under one it is left out
// with an error in the log (use boxes, spheres and capsules). Triangles are
// three vertex indexes each; a mesh with a bad index is refused with an error
// and takes no part until it is fixed.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> value);
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> value);
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

    ColliderShape Shape() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace engine
