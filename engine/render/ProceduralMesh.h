#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

// The shapes scenes are built from; MeshFilter names them in data.
enum class MeshShape {
    Box,         // size
    RoundedBox,  // size, radius (edge rounding), segments (per rounded edge)
    Cylinder,    // radius, size.y = height, segments; upright
    Wheel,       // radius, size.x = width, segments; axle along x; slots: tyre, rim
    Capsule,     // radius, size.y = full height, segments; upright (a person's body)
    Sphere,      // radius, segments
    Plane,       // size.x by size.z, segments = cells per side; faces up
    RoadStrip,   // size.x wide, size.z long, top at y = 0; slots: asphalt, markings
    Kerb,        // size (width, height, length along z); slots alternate per metre
    Shelter,     // size (width, height, depth); slots: frame, back panel, roof
    Pole,        // radius, size.y = height; slots: pole, round sign at the top
};

// What a procedural mesh is made from. Sizes are in metres.
struct MeshSpec {
    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::One();
    float radius = 0.5f;
    int segments = 16;

    // Unique text for equal specs: the mesh cache key.
    std::string Key() const;
};

// Builds the low-poly meshes every model in the game is composed of. The
// bottom of upright shapes (Cylinder, Capsule, Shelter, Pole) sits at y = 0,
// so they stand on the ground where they are placed; boxes are centred.
class ProceduralMesh {
public:
    static std::shared_ptr<Mesh> Build(const MeshSpec& desc);
    // Number of material slots the shape has.
    static int SlotCount(MeshShape shape);
    static const char* ShapeName(MeshShape shape);
    // False when `name` is not a shape.
    static bool ShapeFromName(const std::string& name, MeshShape& out);
};

}  // namespace engine
