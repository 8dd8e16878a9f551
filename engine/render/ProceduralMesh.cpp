/*
 * Turns a shape and its sizes into a named mesh. Build raises sizes to a small minimum and picks
 * the shape; the composite shapes go to helpers that read the raw spec and apply their own
 * minimums. Each NextSubMesh call moves on to the next material slot, so a helper's calls must
 * agree with the slot count in kShapes. Box, RoundedBox, Sphere and Wheel are centred on the
 * origin, while Cylinder, Capsule, Kerb, Shelter and Pole stand on y = 0.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/MeshBuilder.h"

namespace engine {

namespace {

struct ShapeInfo {
    MeshShape shape;
    const char* name;
    int slots;
};
// Names and slot counts are both looked up here. A new shape needs a row as well as a case in
// Build; without the row its name reads "?" and its slot count is 1.
constexpr ShapeInfo kShapes[] = {
    {MeshShape::Box, "Box", 1},           {MeshShape::RoundedBox, "RoundedBox", 1},
    {MeshShape::Cylinder, "Cylinder", 1}, {MeshShape::Wheel, "Wheel", 2},
    {MeshShape::Capsule, "Capsule", 1},   {MeshShape::Sphere, "Sphere", 1},
    {MeshShape::Plane, "Plane", 1},       {MeshShape::RoadStrip, "RoadStrip", 2},
    {MeshShape::Kerb, "Kerb", 2},         {MeshShape::Shelter, "Shelter", 3},
    {MeshShape::Pole, "Pole", 2},
};

int Seg(const MeshSpec& s, int lo, int hi) {
    return std::clamp(s.segments, lo, hi);
}

void BuildWheel(MeshBuilder& b, const MeshSpec& s) {
    float r = std::max(0.05f, s.radius), w = std::max(0.02f, s.size.x);
    int seg = Seg(s, 6, 64);
    float rim = r * 0.62f;
    // Tyre: tread and the side walls down to the rim.
    b.AddCylinder({0, 0, 0}, r, w, seg, 0, false);
    // The tread has no caps, so these rings close the sides and leave the middle open for the rim.
    // With r 0.5 they run from 0.31 to 0.5.
    b.AddDisc({w * 0.5f, 0, 0}, r, rim, seg, 0, true);
    b.AddDisc({-w * 0.5f, 0, 0}, r, rim, seg, 0, false);
    b.NextSubMesh();
    // Rim: slightly recessed discs and a hub.
    b.AddDisc({w * 0.45f, 0, 0}, rim, 0, seg, 0, true);
    b.AddDisc({-w * 0.45f, 0, 0}, rim, 0, seg, 0, false);
    // The hub is slightly longer than the tyre is wide, so it shows. For w 0.2 the tyre sides lie
    // at 0.1, the rim discs at 0.09 and the hub ends at 0.108.
    b.AddCylinder({0, 0, 0}, r * 0.18f, w * 1.08f, std::max(6, seg / 2), 0, true);
}

void BuildRoad(MeshBuilder& b, const MeshSpec& s) {
    float w = std::max(0.5f, s.size.x), len = std::max(0.5f, s.size.z);
    float hw = w * 0.5f, hl = len * 0.5f;
    // Split the asphalt along its length so fog and lighting stay smooth.
    int cells = std::clamp(static_cast<int>(len / 10.0f), 1, 64);
    // A 95 m road gets 9 cells of about 10.6 m. Both edges come from the index instead of a
    // running sum, so neighbouring cells meet exactly.
    for (int k = 0; k < cells; ++k) {
        float z0 = -hl + len * static_cast<float>(k) / cells;
        float z1 = -hl + len * static_cast<float>(k + 1) / cells;
        b.AddQuad({-hw, 0, z1}, {hw, 0, z1}, {hw, 0, z0}, {-hw, 0, z0});
    }
    b.NextSubMesh();
    // The lines float 15 mm above the asphalt, because surfaces at the same height would flicker
    // against each other.
    constexpr float kLine = 0.15f, kLift = 0.015f;
    auto stripe = [&](float x, float z0, float z1) {
        b.AddQuad({x - kLine * 0.5f, kLift, z1}, {x + kLine * 0.5f, kLift, z1},
                  {x + kLine * 0.5f, kLift, z0}, {x - kLine * 0.5f, kLift, z0});
    };
    if (w >= 5.0f) {
        // Dashes of 3 m with 3 m gaps, drawn only where a whole one fits. A 20 m road starts them
        // at -8.5, -2.5 and 3.5; one at 9.5 would pass the end.
        for (float z = -hl + 1.5f; z + 3.0f <= hl; z += 6.0f) stripe(0, z, z + 3.0f);
        stripe(-hw + 0.35f, -hl, hl);
        stripe(hw - 0.35f, -hl, hl);
    } else {
        stripe(0, -hl, hl);
    }
}

void BuildKerb(MeshBuilder& b, const MeshSpec& s) {
    float w = std::max(0.05f, s.size.x), h = std::max(0.02f, s.size.y),
          len = std::max(0.1f, s.size.z);
    // Blocks are 1 m long and the last takes the remainder: 2.5 m gives 1, 1 and 0.5. The small
    // subtraction keeps a length of 3.0004 from adding a sliver as a fourth block.
    int blocks = std::max(1, static_cast<int>(std::ceil(len - 1e-3f)));
    // Even blocks in slot 0, odd ones in slot 1 (the two kerb colours).
    for (int slot = 0; slot < 2; ++slot) {
        // The second slot is opened even when a short kerb has no odd block to put in it.
        if (slot == 1) b.NextSubMesh();
        for (int k = slot; k < blocks; k += 2) {
            float z0 = -len * 0.5f + static_cast<float>(k);
            float z1 = std::min(len * 0.5f, z0 + 1.0f);
            b.AddBox({0, h * 0.5f, (z0 + z1) * 0.5f}, {w, h, z1 - z0});
        }
    }
}

void BuildShelter(MeshBuilder& b, const MeshSpec& s) {
    float w = std::max(0.5f, s.size.x), h = std::max(0.5f, s.size.y), d = std::max(0.3f, s.size.z);
    float post = 0.08f;
    // Frame: four posts and a bench.
    for (float x : {-w * 0.5f + post, w * 0.5f - post})
        for (float z : {-d * 0.5f + post, d * 0.5f - post})
            b.AddBox({x, h * 0.5f, z}, {post, h, post});
    b.AddBox({0, 0.45f, d * 0.5f - 0.3f}, {w * 0.7f, 0.06f, 0.35f});
    b.NextSubMesh();
    // A thin panel between the posts on the +z side, behind the bench. It spans 0.15 to 0.95 of
    // the height, so it touches neither ground nor roof.
    b.AddBox({0, h * 0.55f, d * 0.5f - post * 0.5f}, {w - 2 * post, h * 0.8f, 0.03f});
    b.NextSubMesh();
    // The roof's underside sits on the post tops at h, and it overhangs by 0.1 on each side.
    b.AddBox({0, h + 0.05f, 0}, {w + 0.2f, 0.1f, d + 0.2f});
}

void BuildPole(MeshBuilder& b, const MeshSpec& s) {
    float r = std::max(0.01f, s.radius), h = std::max(0.2f, s.size.y);
    int seg = Seg(s, 4, 32);
    b.AddCylinder({0, h * 0.5f, 0}, r, h, seg, 1, true);
    b.NextSubMesh();
    float sign = std::max(0.15f, r * 6.0f);
    // A round plate whose top is level with the pole's. Its back face stays 1 cm clear of the pole
    // on the -z side.
    b.AddCylinder({0, h - sign, -r - 0.03f}, sign, 0.04f, std::max(12, seg), 2, true);
}

}  // namespace

std::string MeshSpec::Key() const {
    char buf[160];
    // Four significant digits are kept, so 12.341 and 12.344 give the same key.
    std::snprintf(buf, sizeof buf, "%s %.4g %.4g %.4g r%.4g s%d", ProceduralMesh::ShapeName(shape),
                  size.x, size.y, size.z, radius, segments);
    return buf;
}

const char* ProceduralMesh::ShapeName(MeshShape shape) {
    for (const auto& s : kShapes)
        if (s.shape == shape) return s.name;
    return "?";
}

int ProceduralMesh::SlotCount(MeshShape shape) {
    for (const auto& s : kShapes)
        if (s.shape == shape) return s.slots;
    return 1;
}

// The match is case-sensitive, and `out` is left untouched when no name fits.
bool ProceduralMesh::ShapeFromName(const std::string& name, MeshShape& out) {
    for (const auto& s : kShapes)
        if (name == s.name) {
            out = s.shape;
            return true;
        }
    return false;
}

std::shared_ptr<Mesh> ProceduralMesh::Build(const MeshSpec& s) {
    MeshBuilder b;
    // Zero or negative sizes become 1 mm, so solids neither collapse nor turn inside out.
    Vector3 size{std::max(0.001f, s.size.x), std::max(0.001f, s.size.y),
                 std::max(0.001f, s.size.z)};
    float r = std::max(0.001f, s.radius);
    switch (s.shape) {
        case MeshShape::Box:
            b.AddBox({0, 0, 0}, size);
            break;
        case MeshShape::RoundedBox:
            b.AddRoundedBox({0, 0, 0}, size, r, Seg(s, 1, 8));
            break;
        case MeshShape::Cylinder:
            b.AddCylinder({0, size.y * 0.5f, 0}, r, size.y, Seg(s, 3, 64), 1, true);
            break;
        case MeshShape::Wheel:
            BuildWheel(b, s);
            break;
        case MeshShape::Capsule:
            // The two round ends need at least 2 * r of height. With r 0.5 and size.y 0.6 the
            // height becomes 1.0, and the centre rises to 0.5 to keep the base at y = 0.
            b.AddCapsule({0, std::max(size.y, 2 * r) * 0.5f, 0}, r, std::max(size.y, 2 * r),
                         Seg(s, 4, 48));
            break;
        case MeshShape::Sphere:
            b.AddSphere({0, 0, 0}, r, Seg(s, 4, 48));
            break;
        case MeshShape::Plane: {
            // The count applies to each direction, so 16 segments make 256 quads.
            int cells = std::clamp(s.segments, 1, 64);
            float hx = size.x * 0.5f, hz = size.z * 0.5f;
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j) {
                    float x0 = -hx + size.x * static_cast<float>(i) / cells;
                    float x1 = -hx + size.x * static_cast<float>(i + 1) / cells;
                    float z0 = -hz + size.z * static_cast<float>(j) / cells;
                    float z1 = -hz + size.z * static_cast<float>(j + 1) / cells;
                    b.AddQuad({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0});
                }
            break;
        }
        case MeshShape::RoadStrip:
            BuildRoad(b, s);
            break;
        case MeshShape::Kerb:
            BuildKerb(b, s);
            break;
        case MeshShape::Shelter:
            BuildShelter(b, s);
            break;
        case MeshShape::Pole:
            BuildPole(b, s);
            break;
    }
    return b.Finish(s.Key());
}

}  // namespace engine
