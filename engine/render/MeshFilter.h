#pragma once
#include "engine/object/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"

namespace engine {

// The shape an object's MeshRenderer draws: one of the procedural shapes
// with its size, or a mesh set from code.
class MeshFilter : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::One();
    float radius = 0.5f;
    int segments = 16;

    // The mesh for the current shape values (built once per distinct shape
    // and shared), or the one set with SetMesh.
    MeshRef mesh();
    void SetMesh(MeshRef m) { custom_ = std::move(m); }
    MeshSpec desc() const { return {shape, size, radius, segments}; }

private:
    MeshRef custom_;
    MeshRef cached_;
    MeshSpec cachedSpec_;
};

template <>
struct FieldCodec<MeshShape> {
    static constexpr const char* Name = "mesh shape";
    static MeshShape Read(const nlohmann::json& j, LoadContext&);
    static nlohmann::json Write(MeshShape v, SaveContext&) { return ProceduralMesh::ShapeName(v); }
};

}  // namespace engine
