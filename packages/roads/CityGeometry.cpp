/*
 * Answers questions about a finished city: the corners of turned rectangles, the tile and ground
 * region at a point, and the triangle total. A region query first finds the tile, so only that
 * tile's outlines are searched.
 */
#include "packages/roads/CityGeometry.h"

#include <cmath>

namespace packages {

using engine::Vector3;

namespace {
// Corners run round the rectangle from (-x, -z) in its own frame, all at height `y`.
std::array<Vector3, 4> Rectangle(const Vector3& c, float yaw, float halfX, float halfZ, float y) {
    CityPlacement at{{c.x, y, c.z}, yaw};
    return {at.Apply({-halfX, 0, -halfZ}), at.Apply({halfX, 0, -halfZ}),
            at.Apply({halfX, 0, halfZ}), at.Apply({-halfX, 0, halfZ})};
}
}  // namespace

std::array<Vector3, 4> CityBox::Footprint() const {
    return Rectangle(center, yaw, size.x * 0.5f, size.z * 0.5f, center.y - size.y * 0.5f);
}

std::array<Vector3, 4> CityCrossing::Corners() const {
    return Rectangle(center, yaw, across * 0.5f, along * 0.5f, center.y);
}

const CityTile* CityGeometry::TileAt(const Vector3& p) const {
    if (tiles.empty() || p.x < boundsMin.x || p.z < boundsMin.z || p.x > boundsMax.x ||
        p.z > boundsMax.z)
        return nullptr;
    // A point exactly on the far bound would land one past the end: 1000 m over 250 m tiles gives
    // column 4, held to 3. Points below the minimum have already been turned away.
    int c = std::min(columns - 1, static_cast<int>((p.x - boundsMin.x) / tileSize));
    int r = std::min(rows - 1, static_cast<int>((p.z - boundsMin.z) / tileSize));
    return &tiles[static_cast<size_t>(r * columns + c)];
}

CityRegion CityGeometry::RegionAt(const Vector3& p) const {
    const CityTile* tile = TileAt(p);
    if (!tile) return CityRegion::Outside;
    // Starts at 1 because 0 is Outside. Where outlines meet or overlap, the lower-numbered region
    // wins.
    for (int r = 1; r < kCityRegionCount; ++r)
        if (CityPolygons::Contains(tile->regions[static_cast<size_t>(r)], p))
            return static_cast<CityRegion>(r);
    return CityRegion::Outside;
}

size_t CityGeometry::TriangleCount() const {
    // Each mesh is asked whether it is empty before its triangles are read.
    size_t n = edge.empty() ? 0 : edge.mesh->triangleCount();
    for (const CityTile& t : tiles)
        for (const CityMesh* m : {&t.asphalt, &t.markings, &t.kerbs, &t.pavements, &t.blocks,
                                  &t.buildings, &t.dressing, &t.breakablesLook})
            if (!m->empty()) n += m->mesh->triangleCount();
    for (const auto& place : furniture)
        for (const CityFurniture& f : place)
            for (const CityFurniturePart& part : f.parts)
                if (!part.mesh.empty()) n += part.mesh.mesh->triangleCount();
    return n;
}

}  // namespace packages
