#pragma once
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// Appends simple solids to a mesh, one sub-mesh at a time. Texture
// coordinates are in metres (a texture repeats once per metre unless the
// material scales it), so walls and roads tile evenly whatever their size.
class MeshBuilder {
public:
    MeshBuilder();

    // Starts the next material slot (the first one is open from the start).
    MeshBuilder& NextSubMesh();
    uint32_t AddVertex(const Vector3& p, const Vector3& n, float u, float v,
                       const Color& c = Color::White());
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat quad; corners counter-clockwise seen from the front.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                 const Color& col = Color::White());
    void AddBox(const Vector3& center, const Vector3& size, const Color& col = Color::White());
    // axis 0 = x, 1 = y, 2 = z; centred on `center`.
    void AddCylinder(const Vector3& center, float radius, float length, int segments, int axis,
                     bool caps = true, const Color& col = Color::White());
    // A flat ring (or disc when inner is 0) facing along +axis or -axis.
    void AddDisc(const Vector3& center, float outer, float inner, int segments, int axis,
                 bool positive, const Color& col = Color::White());
    void AddSphere(const Vector3& center, float radius, int segments,
                   const Color& col = Color::White());
    // A box with its edges rounded by `radius`, smooth normals.
    void AddRoundedBox(const Vector3& center, const Vector3& size, float radius, int segments,
                       const Color& col = Color::White());
    // Round ends along y; `height` is the full height including the ends.
    void AddCapsule(const Vector3& center, float radius, float height, int segments,
                    const Color& col = Color::White());

    std::shared_ptr<Mesh> Finish(std::string name);

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
