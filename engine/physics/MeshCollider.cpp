/*
 * Stores a triangle mesh and lends it to the physics world as a collider shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void MeshCollider::SetVertices(std::vector<Vector3> value) {
    vertices_ = std::move(value);
    ShapeChanged();
}

void MeshCollider::SetTriangles(std::vector<int> value) {
    triangles_ = std::move(value);
    ShapeChanged();
}

// Replaces both lists before the single ShapeChanged, so new indexes are not reported together
// with old vertices, as can happen between separate calls to SetVertices and SetTriangles.
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // The shape points into this collider and copies nothing, so it must not outlive it.
    s.vertices = &vertices_;
    s.triangles = &triangles_;
    return s;
}

}  // namespace engine

KERBSIDE_COMPONENT(engine::MeshCollider, "MeshCollider") {
    type.Base<engine::Collider>()
        .Property("vertices", &engine::MeshCollider::vertices, &engine::MeshCollider::SetVertices)
        .Property("triangles", &engine::MeshCollider::triangles,
                  &engine::MeshCollider::SetTriangles);
}
