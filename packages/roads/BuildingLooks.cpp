/*
 * Turns a building's box, style and variant number into coloured boxes and roofs written to a
 * CityMeshWriter. Add finds the bottom centre of the box and passes that placement to one function
 * per style, which sets out its parts with Local in the building's own frame. Different shifts of
 * the variant choose colours and optional details, so the same input gives the same building
 * again. Only the chimney mesh is kept between calls.
 */
#include "packages/roads/BuildingLooks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/ProceduralMesh.h"

namespace packages {

using engine::Color;
using engine::Vector3;

namespace {

// Wall colours multiply the white "windows" texture of the wall material.
constexpr std::array<Color, 8> kTownWalls = {
    Color{0.94f, 0.89f, 0.77f}, Color{0.85f, 0.52f, 0.38f}, Color{0.45f, 0.68f, 0.64f},
    Color{0.62f, 0.66f, 0.72f}, Color{0.90f, 0.80f, 0.62f}, Color{0.74f, 0.44f, 0.36f},
    Color{0.96f, 0.87f, 0.60f}, Color{0.90f, 0.72f, 0.70f}};
constexpr std::array<Color, 6> kHouseWalls = {
    Color{0.97f, 0.95f, 0.90f}, Color{0.93f, 0.86f, 0.70f}, Color{0.80f, 0.88f, 0.92f},
    Color{0.93f, 0.80f, 0.74f}, Color{0.84f, 0.89f, 0.78f}, Color{0.98f, 0.93f, 0.78f}};
constexpr std::array<Color, 4> kRoofTiles = {Color{0.70f, 0.33f, 0.25f}, Color{0.48f, 0.30f, 0.24f},
                                             Color{0.40f, 0.42f, 0.46f},
                                             Color{0.78f, 0.45f, 0.30f}};
// Shared by harbour sheds, as their wall colour, and by the band around factories.
constexpr std::array<Color, 5> kSheds = {Color{0.42f, 0.56f, 0.70f}, Color{0.70f, 0.72f, 0.72f},
                                         Color{0.68f, 0.40f, 0.30f}, Color{0.45f, 0.60f, 0.48f},
                                         Color{0.85f, 0.82f, 0.74f}};
constexpr std::array<Color, 4> kGlass = {Color{0.72f, 0.84f, 0.95f}, Color{0.62f, 0.78f, 0.82f},
                                         Color{0.80f, 0.82f, 0.88f}, Color{0.58f, 0.70f, 0.86f}};
constexpr std::array<Color, 4> kAwnings = {Color{0.82f, 0.29f, 0.36f}, Color{0.24f, 0.48f, 0.72f},
                                           Color{0.25f, 0.55f, 0.35f}, Color{0.92f, 0.70f, 0.25f}};
constexpr std::array<Color, 3> kConcrete = {Color{0.78f, 0.77f, 0.73f}, Color{0.70f, 0.70f, 0.70f},
                                            Color{0.82f, 0.76f, 0.66f}};

template <size_t N>
const Color& Pick(const std::array<Color, N>& list, uint32_t v) {
    // The remainder keeps any v within the list: with 8 town walls, 43 picks entry 3. Changing a
    // list's length therefore recolours existing buildings. The result refers into `list`, so pass
    // arrays that outlive the call, as the constants above do.
    return list[v % N];
}

// A placement `x`, `y`, `z` metres from the building's bottom centre in its
// own frame (+z is its front).
CityPlacement Local(const CityPlacement& base, float x, float y, float z, float turn = 0) {
    // Copying the base first carries its scale over to the part; only position and yaw are
    // replaced.
    CityPlacement p = base;
    p.position = base.Apply({x, y, z});
    p.yaw = base.yaw + turn;
    return p;
}

void Town(CityMeshWriter& out, const CityPlacement& at, const Vector3& s, uint32_t v) {
    out.AddBox("CityWall", at, s, Pick(kTownWalls, v));
    out.AddBox("CityRoof", Local(at, 0, s.y, 0), {s.x - 0.02f, 0.45f, s.z - 0.02f});
    // Fronts of 6 m or less stay plain wall. The shopfront is centred on the front face, so half
    // of its 0.2 m depth stands out from the wall instead of lying flush with it.
    if (s.x > 6) {
        out.AddBox("Shopfront", Local(at, 0, 0, s.z * 0.5f), {s.x - 1.2f, 3.1f, 0.2f});
        // Shifting past the low three bits, which choose among the 8 wall colours, keeps the
        // awning independent of the wall. With v = 43, 43 >> 3 is 5 and 5 % 3 is 2, so there is an
        // awning, in colour 43 >> 5 = 1.
        if ((v >> 3) % 3 != 0)
            out.AddBox("CityAwning", Local(at, 0, 3.3f, s.z * 0.5f + 0.7f),
                       {s.x - 1.6f, 0.12f, 1.3f}, Pick(kAwnings, v >> 5));
    }
}

void Offices(CityMeshWriter& out, const CityPlacement& at, const Vector3& s, uint32_t v) {
    // A quarter of the height, at most 6 m: a 40 m building gets a 6 m podium and a 34 m tower.
    float podium = std::min(6.0f, s.y * 0.25f);
    out.AddBox("CityConcrete", at, {s.x, podium, s.z}, Pick(kConcrete, v));
    out.AddBox("Shopfront", Local(at, 0, 0, s.z * 0.5f), {s.x * 0.6f, podium - 1.0f, 0.2f});
    // At most 12% of the shorter side, so the stepped top, which loses four insets, still keeps at
    // least 52% of that side. For a 20 by 30 m plan the inset is 2 m: the lower glass is 16 by 26
    // m, the top 12 by 22 m.
    float inset = std::min(2.0f, std::min(s.x, s.z) * 0.12f);
    float tower = s.y - podium;
    if ((v >> 4) % 2 == 0 && tower > 20) {
        // A stepped top: the upper third set back further.
        float lower = tower * 0.68f;
        out.AddBox("CityGlass", Local(at, 0, podium, 0), {s.x - inset * 2, lower, s.z - inset * 2},
                   Pick(kGlass, v >> 1));
        out.AddBox("CityGlass", Local(at, 0, podium + lower, 0),
                   {s.x - inset * 4, tower - lower, s.z - inset * 4}, Pick(kGlass, v >> 1));
    } else {
        out.AddBox("CityGlass", Local(at, 0, podium, 0), {s.x - inset * 2, tower, s.z - inset * 2},
                   Pick(kGlass, v >> 1));
    }
    out.AddBox("CityRoof", Local(at, 0, s.y, 0), {s.x * 0.35f, 2.4f, s.z * 0.35f});
}

void Harbour(CityMeshWriter& out, const CityPlacement& at, const Vector3& s, uint32_t v) {
    float walls = s.y * 0.65f;
    const Color& c = Pick(kSheds, v);
    out.AddBox("CityShed", at, {s.x, walls, s.z}, c);
    // The roof is turned a quarter against the walls, so its two plan sizes are passed swapped,
    // depth first. The 0.4 m added to each makes it overhang by 0.2 m a side.
    out.AddGableRoof("CityRoofMetal", "CityShed", Local(at, 0, walls, 0, 90), s.z + 0.4f,
                     s.x + 0.4f, s.y - walls, Color{0.62f, 0.64f, 0.66f}, c);
    out.AddBox("CityDoor", Local(at, 0, 0, s.z * 0.5f),
               {std::min(s.x * 0.4f, 8.0f), walls * 0.75f, 0.2f});
}

void Suburb(CityMeshWriter& out, const CityPlacement& at, const Vector3& s, uint32_t v) {
    // Both clamps favour plausible houses over the box's exact height. A house 12 m wide and 8 m
    // high gets a rise of 2.64 m on 5.36 m walls, but one 4 m high still gets 2.8 m walls and so
    // ends up taller than its box.
    float rise = std::clamp(s.x * 0.22f, 2.2f, 3.6f);
    float walls = std::clamp(s.y - rise, 2.8f, 7.0f);
    const Color& wall = Pick(kHouseWalls, v);
    out.AddBox("CityWall", at, {s.x, walls, s.z}, wall);
    // Ridge along the street or across it, half and half.
    bool across = (v >> 3) % 2 == 0;
    if (across)
        out.AddGableRoof("CityRoofTiles", "CityWall", Local(at, 0, walls, 0), s.x + 0.6f,
                         s.z + 0.6f, rise, Pick(kRoofTiles, v >> 4), wall);
    else
        out.AddGableRoof("CityRoofTiles", "CityWall", Local(at, 0, walls, 0, 90), s.z + 0.6f,
                         s.x + 0.6f, rise, Pick(kRoofTiles, v >> 4), wall);
    out.AddBox("CityDoor", Local(at, s.x * 0.22f, 0, s.z * 0.5f), {1.0f, 2.1f, 0.14f},
               Color{0.55f, 0.35f, 0.25f});
    // The chimney starts 0.3 of the rise above the walls and is 0.9 of it high, so its top ends
    // 0.2 of the rise above the top of the roof.
    if ((v >> 6) % 2 == 0)
        out.AddBox("CityBrick",
                   Local(at, -s.x * 0.25f, walls + rise * 0.3f, across ? 0 : s.z * 0.15f),
                   {0.6f, rise * 0.9f, 0.6f});
}

void Industry(CityMeshWriter& out, const CityPlacement& at, const Vector3& s, uint32_t v) {
    out.AddBox("CityConcrete", at, s, Pick(kConcrete, v));
    // Two centimetres wider than the walls on each side, so the band's faces do not coincide with
    // the concrete behind them.
    out.AddBox("CityShed", Local(at, 0, s.y - 1.6f, 0), {s.x + 0.04f, 1.0f, s.z + 0.04f},
               Pick(kSheds, v >> 2));
    int doors = s.x > 30 ? 2 : 1;
    for (int k = 0; k < doors; ++k) {
        float x = doors == 1 ? 0 : (k == 0 ? -s.x * 0.25f : s.x * 0.25f);
        out.AddBox("CityDoor", Local(at, x, 0, s.z * 0.5f), {5.0f, 4.5f, 0.2f});
    }
    if ((v >> 4) % 2 == 0) {
        float h = s.y * 1.4f;
        // Built on first use and then shared by later chimneys; the size comes from the
        // placement's scale.
        static const engine::MeshRef chimney =
            engine::ProceduralMesh::Build({engine::MeshShape::Cylinder, {1, 1, 1}, 1.0f, 10});
        CityPlacement c = Local(at, s.x * 0.3f, 0, -s.z * 0.25f);
        c.scale = {0.9f, h, 0.9f};
        out.AddMesh("CityBrick", *chimney, 0, c);
    }
    out.AddBox("CityRoof", Local(at, -s.x * 0.2f, s.y, 0), {3, 1.5f, 3});
}

}  // namespace

void BuildingLooks::Add(CityMeshWriter& out, const CityBuilding& b, uint32_t variant) {
    CityPlacement at;
    at.position = {b.box.center.x, b.box.center.y - b.box.size.y * 0.5f, b.box.center.z};
    at.yaw = b.box.yaw;
    const Vector3& s = b.box.size;
    // A style that matches none of these names, an empty one included, is drawn as a town
    // building.
    if (b.style == "offices")
        Offices(out, at, s, variant);
    else if (b.style == "harbour")
        Harbour(out, at, s, variant);
    else if (b.style == "suburb")
        Suburb(out, at, s, variant);
    else if (b.style == "industry")
        Industry(out, at, s, variant);
    else
        Town(out, at, s, variant);
}

}  // namespace packages
