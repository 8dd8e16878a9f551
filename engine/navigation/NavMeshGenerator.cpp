/*
 * Turns triangles and obstacle boxes into a tiled Detour navigation mesh by way of Recast. Build
 * checks the settings, flattens the geometry, derives one shared configuration and lays a grid of
 * tiles over the bounds. BuildTile then voxelises the triangles near one tile, removes what an
 * agent cannot use, and traces the rest into polygons packed as Detour data, which Build adds to
 * the mesh. Empty tiles are skipped, while an error in one tile ends the whole build with a null
 * mesh and a reason in the result. One BuildContext is shared by the tiles and carries that
 * reason.
 */
#include "engine/navigation/NavMeshGenerator.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {

namespace {

// Keeps the first error Recast reports so the build can say why it failed.
class BuildContext : public rcContext {
public:
    // Passing true turns logging on; without it rcContext would not call doLog.
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, len);
    }
};

// Recast objects must be released by their matching rcFree function, not by delete. With these
// deleters in unique_ptrs, the early returns in BuildTile release whatever was allocated so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The footprint of an obstacle box with its height range. The hull is laid out the way
// rcMarkConvexPolyArea reads it, and the x/z limits let a tile skip the volume without looking at
// the hull.
struct Volume {
    std::vector<float> hull;  // x, y, z per point (y unused)
    float hmin = 0, hmax = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

// Convex hull of the corners seen from above (monotone chain).
std::vector<Vector3> HullXZ(std::vector<Vector3> pts) {
    // The chain needs its points ordered by x, then z, so that the first and last are certain to
    // be on the hull.
    std::sort(pts.begin(), pts.end(), [](const Vector3& a, const Vector3& b) {
        return a.x < b.x || (a.x == b.x && a.z < b.z);
    });
    // Positive when o, a, b turn from +x towards +z, zero when they lie on one line. For (0,0),
    // (1,0), (1,1) it is 1, so the middle point stays. Popping at zero also removes duplicates,
    // which an upright box has because its top and bottom corners coincide from above.
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    // The two passes together push fewer than twice as many entries as there are points, so this
    // size suffices.
    std::vector<Vector3> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Walks back along the other side. The limit t keeps this pass from popping points that the
    // first pass settled.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped. The eight
    // corners of an upright unit box come out as (0,0), (1,0), (1,1), (0,1).
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// Holds references only; the vectors belong to Build and must outlive the tile loop.
struct TileInput {
    const std::vector<float>& verts;
    const std::vector<int>& tris;
    const std::vector<unsigned char>& walkable;  // 1 = may become ground
    const std::vector<float>& triBounds;         // minX, minZ, maxX, maxZ per triangle
    const std::vector<Volume>& volumes;
};

// Builds one tile; returns false on an error, true with `data` null for an
// empty tile.
bool BuildTile(BuildContext& ctx, const TileInput& in, const rcConfig& base, int tx, int ty,
               const float* tileMin, const float* tileMax, const NavigationSystem::BuildSettings& s,
               unsigned char** data, int* size) {
    *data = nullptr;
    *size = 0;
    rcConfig cfg = base;
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    // Widens the tile sideways by the border so that erosion and regions see the geometry beyond
    // its edge and neighbouring tiles meet. With a border of 5 cells of 0.25, the pad is 1.25 on
    // each side. Height is not padded.
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] -= pad;
    cfg.bmin[2] -= pad;
    cfg.bmax[0] += pad;
    cfg.bmax[2] += pad;

    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    const int ntris = static_cast<int>(in.tris.size() / 3);
    for (int t = 0; t < ntris; ++t) {
        const float* b = &in.triBounds[t * 4];
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2])
            continue;
        // Indices still point into the full vertex array, which is why the Recast calls below
        // receive all the vertices.
        tileTris.insert(tileTris.end(), &in.tris[t * 3], &in.tris[t * 3] + 3);
        areas.push_back(in.walkable[t]);
    }
    // Success with null data tells Build to leave this tile out.
    if (tileTris.empty()) return true;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return false;

    // Walkable candidates are marked by slope; obstacle faces stay null so
    // they block without ever becoming ground.
    const int nt = static_cast<int>(tileTris.size() / 3);
    const int nv = static_cast<int>(in.verts.size() / 3);
    std::vector<unsigned char> triAreas(nt, RC_NULL_AREA);
    {
        // rcMarkWalkableTriangles works on a contiguous list, so the candidates are gathered first
        // and their results scattered back through walkIndex. With areas 1, 0, 1 walkIndex is 0,
        // 2, and the second result goes to triangle 2.
        std::vector<int> walkTris;
        std::vector<int> walkIndex;
        for (int t = 0; t < nt; ++t)
            if (areas[t]) {
                walkTris.insert(walkTris.end(), &tileTris[t * 3], &tileTris[t * 3] + 3);
                walkIndex.push_back(t);
            }
        std::vector<unsigned char> walkAreas(walkIndex.size(), RC_NULL_AREA);
        if (!walkIndex.empty())
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.verts.data(), nv,
                                    walkTris.data(), static_cast<int>(walkIndex.size()),
                                    walkAreas.data());
        for (size_t k = 0; k < walkIndex.size(); ++k) triAreas[walkIndex[k]] = walkAreas[k];
    }
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), nv, tileTris.data(), triAreas.data(), nt,
                              *solid, cfg.walkableClimb))
        return false;

    // Runs first because it makes spans walkable: those within climbing height above walkable
    // ground, such as a kerb. The next two filters only take spans away, at drops and under low
    // ceilings, and so also check what was added here.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // Later steps work on the compact field, so the larger memory user is released early.
    solid.reset();

    // Obstacle volumes are cleared before the erosion, so agents keep their
    // radius away from them as from any other edge.
    for (const Volume& v : in.volumes) {
        // Skips volumes whose x/z rectangle misses the padded tile.
        if (v.maxX < cfg.bmin[0] || v.minX > cfg.bmax[0] || v.maxZ < cfg.bmin[2] ||
            v.minZ > cfg.bmax[2])
            continue;
        rcMarkConvexPolyArea(&ctx, v.hull.data(), static_cast<int>(v.hull.size() / 3), v.hmin,
                             v.hmax, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // The region step partitions cells by their distance to the nearest border, so this field must
    // be built after the erosion and before rcBuildRegions.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    // Nothing walkable is left in this tile, which counts as empty rather than as an error.
    if (cset->nconts == 0) return true;

    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0) return true;
    // Vertex indices are 16 bits wide and 0xffff is reserved to mean no vertex.
    if (pmesh->nverts >= 0xffff) {
        ctx.firstError = "too many vertices in one tile; use a smaller tile size";
        return false;
    }
    // A query filter accepts a polygon only if it shares a flag with the filter's include mask, so
    // a polygon left at 0 could never be walked on.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] ? 1 : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes these in world units, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they describe the tile itself, not
    // the padded area in cfg.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    // On success the buffer belongs to the caller, who must pass it to a mesh or free it with
    // dtFree.
    if (!dtCreateNavMeshData(&p, data, size)) {
        ctx.firstError = "Detour could not pack a tile";
        return false;
    }
    return true;
}

}  // namespace

NavMeshPtr NavMeshGenerator::Build(const NavigationSystem::BuildSource& source,
                                   const NavigationSystem::BuildSettings& s,
                                   NavigationSystem::BuildResult& result) {
    result = {};
    // Sets the reason and returns a null mesh. Tiles counted before the failure stay in the
    // result.
    auto fail = [&](std::string why) {
        result.ok = false;
        result.error = std::move(why);
        return NavMeshPtr();
    };
    // Must come before the divisions by cell and tile size below.
    if (s.cellSize <= 0 || s.cellHeight <= 0 || s.agentHeight <= 0 || s.agentRadius < 0 ||
        s.tileSize < 8)
        return fail("cell sizes and agent height must be positive and tiles at least 8 cells");

    const int ntris = static_cast<int>(source.indices.size() / 3);
    std::vector<float> verts;
    verts.reserve(source.vertices.size() * 3);
    for (const Vector3& v : source.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<unsigned char> walkable(ntris, 1);
    bool anyWalkable = false;
    for (int t = 0; t < ntris; ++t) {
        // The obstacle list may be shorter than the triangle list; triangles past its end count as
        // walkable.
        if (t < static_cast<int>(source.obstacleTriangle.size()) && source.obstacleTriangle[t])
            walkable[t] = 0;
        anyWalkable = anyWalkable || walkable[t];
    }
    // Also catches input without triangles, before the bounds are taken from the vertices.
    if (!anyWalkable) return fail("no walkable geometry under the surface");

    float bmin[3], bmax[3];
    // The lowest y is moved down afterwards. With cell height 0.2 and lowest point 0 it becomes
    // -0.1998, so ground at 0 lies 0.999 cells up, rounds to 1 and comes out at 0.0002.
    rcCalcBounds(verts.data(), static_cast<int>(source.vertices.size()), bmin, bmax);
    // Span tops are rounded up to whole cells above the field's floor. Put
    // the floor a hair above a whole multiple of the cell height, so ground at
    // such heights (y = 0 above all) comes out where it is instead of one
    // cell higher.
    bmin[1] =
        std::floor(bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight + s.cellHeight * 0.001f;
    // Computed once here so that the tiles can reject distant triangles with four comparisons.
    std::vector<float> triBounds(ntris * 4);
    for (int t = 0; t < ntris; ++t) {
        float* b = &triBounds[t * 4];
        b[0] = b[1] = 1e30f;
        b[2] = b[3] = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[source.indices[t * 3 + k] * 3];
            b[0] = std::min(b[0], v[0]);
            b[1] = std::min(b[1], v[2]);
            b[2] = std::max(b[2], v[0]);
            b[3] = std::max(b[3], v[2]);
        }
    }

    std::vector<Volume> volumes;
    for (const auto& corners : source.obstacleBoxes) {
        // An entry without exactly eight corners is ignored.
        if (corners.size() != 8) continue;
        Volume v;
        v.hmin = 1e30f;
        v.hmax = -1e30f;
        for (const Vector3& c : corners) {
            v.hmin = std::min(v.hmin, c.y);
            v.hmax = std::max(v.hmax, c.y);
        }
        // Reach the ground the box stands on and anything it could be climbed onto.
        v.hmin -= s.maxClimb + s.cellHeight;
        // With maxClimb 0.4 and cell height 0.2, a box from y 0 to 1 blocks from -0.6 to 1.4.
        v.hmax += s.maxClimb;
        std::vector<Vector3> hull = HullXZ(corners);
        // Seen from above the box is only a line or a point, so it has no area to clear.
        if (hull.size() < 3) continue;
        v.minX = v.minZ = 1e30f;
        v.maxX = v.maxZ = -1e30f;
        for (const Vector3& h : hull) {
            v.hull.insert(v.hull.end(), {h.x, 0.0f, h.z});
            v.minX = std::min(v.minX, h.x);
            v.maxX = std::max(v.maxX, h.x);
            v.minZ = std::min(v.minZ, h.z);
            v.maxZ = std::max(v.maxZ, h.z);
        }
        volumes.push_back(std::move(v));
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding favours clearance: height and radius go up, climb goes down. With cells 0.3 wide
    // and 0.2 high, height 1.9 gives 10 cells, climb 0.5 gives 2 and radius 0.5 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are in cells: isolated regions under 64 are dropped, and those under 400 are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Covers the eroded radius plus 3 spare cells. A radius of 2 gives 5, so a 64-cell tile is
    // voxelised as 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up so that a partial tile still covers the far edge: 130 cells in tiles of 64 give 3.
    const int tw = (gw + s.tileSize - 1) / s.tileSize;
    const int th = (gh + s.tileSize - 1) / s.tileSize;
    // Tile and polygon indices share 22 bits of a 32-bit polygon reference, leaving 10 for
    // Detour's salt. Six tiles round up to 8, which takes 3 bits and leaves 19 for polygons. At
    // the limit of 14 tile bits, a tile can hold 256 polygons.
    const int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tw * th))));
    if (tileBits > 14) return fail("the area needs too many tiles; use larger cells or tiles");
    const int polyBits = 22 - tileBits;

    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) return fail("out of memory");
    dtNavMeshParams params{};
    // The mesh origin must be the same corner the tile positions below are measured from, or
    // Detour would look up tiles in the wrong place.
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(s.tileSize) * cfg.cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (dtStatusFailed(mesh->init(&params))) return fail("Detour could not set up the mesh");

    BuildContext ctx;
    TileInput in{verts, source.indices, walkable, triBounds, volumes};
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            float tmin[3] = {bmin[0] + static_cast<float>(tx) * params.tileWidth, bmin[1],
                             bmin[2] + static_cast<float>(ty) * params.tileHeight};
            float tmax[3] = {tmin[0] + params.tileWidth, bmax[1], tmin[2] + params.tileHeight};
            unsigned char* data = nullptr;
            int size = 0;
            if (!BuildTile(ctx, in, cfg, tx, ty, tmin, tmax, s, &data, &size))
                return fail(ctx.firstError.empty() ? "Recast failed" : ctx.firstError);
            if (!data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the buffer once addTile succeeds. If it fails,
            // ownership stays here, hence the dtFree.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                return fail("Detour refused a tile");
            }
            ++result.tiles;
        }
    }

    // The const pointer is needed because only the const overload of getTile is public.
    const dtNavMesh* cm = mesh.get();
    for (int i = 0; i < cm->getMaxTiles(); ++i) {
        const dtMeshTile* tile = cm->getTile(i);
        // Unused slots have no header, and maxTiles is rounded up to a power of two, so some are
        // to be expected.
        if (tile && tile->header) result.polygons += tile->header->polyCount;
    }
    if (result.polygons == 0) return fail("nothing walkable is left after the obstacles");
    result.ok = true;
    // The lower y is the shifted voxel floor, a little under the lowest vertex.
    result.boundsMin = {bmin[0], bmin[1], bmin[2]};
    result.boundsMax = {bmax[0], bmax[1], bmax[2]};
    return mesh;
}

}  // namespace engine
