/*
 * Builds the whole geometry of the city from a road graph and its places, then can redraw a tile's
 * breakable props with some of them left out. Build cuts the plan's regions into square tiles and
 * fills them with triangles for looks and collision. It then adds kerb walls, paint, furniture,
 * buildings, props and walkways, each step using results of earlier ones. The tiles' regions must
 * be ready before anything asks which region a point is in, and furniture must be placed before
 * the buildings and trees that avoid it. Mesh writers run parallel to the tiles and are finished
 * at the very end. BreakablesLook works only on that finished result, dropping vertices by the
 * prop that owns them.
 */
#include "packages/roads/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "packages/roads/BuildingLooks.h"
#include "packages/roads/CityBuildings.h"
#include "packages/roads/CityEdge.h"
#include "packages/roads/CityMarkings.h"
#include "packages/roads/CityOutlines.h"
#include "packages/roads/CityTessellator.h"
#include "packages/roads/PlaceModels.h"
#include "packages/roads/StreetDressing.h"

namespace packages {

using engine::Vector3;

namespace {

// Starts inside out (min above max), so the first point added sets all four sides. A region
// without points stays that way and touches no rectangle.
struct Bounds {
    double minX = std::numeric_limits<double>::max(), minZ = minX;
    double maxX = -std::numeric_limits<double>::max(), maxZ = maxX;
    void Add(const CityPaths& region) {
        for (const CityPath& p : region)
            for (const CityPoint& c : p) {
                // Path coordinates are in fractions of a metre. The cast comes before the division
                // so that no part of a metre is lost.
                double x = static_cast<double>(c.x) / CityPolygons::kUnitsPerMetre;
                double z = static_cast<double>(c.z) / CityPolygons::kUnitsPerMetre;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minZ = std::min(minZ, z);
                maxZ = std::max(maxZ, z);
            }
    }
    // Sides that only meet count as touching. That hands a few pieces too many to the clipping,
    // which settles what is really inside, and misses none.
    bool Touches(double x0, double z0, double x1, double z1) const {
        return minX <= x1 && maxX >= x0 && minZ <= z1 && maxZ >= z0;
    }
};

// A region split into its pieces with their bounds, so a tile only clips
// the pieces it touches.
class Indexed {
public:
    // The bounds must be taken before the piece is moved into the list, as the moved-from paths
    // can no longer be relied on.
    explicit Indexed(const CityPaths& region) {
        for (CityPaths& p : CityPolygons::Pieces(region)) {
            Bounds b;
            b.Add(p);
            pieces_.push_back({std::move(p), b});
        }
    }
    // Paths of all the pieces near the rectangle are gathered first, so there is one intersection
    // per call, and none at all where nothing is near.
    CityPaths Clip(double x0, double z0, double x1, double z1) const {
        CityPaths near;
        for (const auto& [piece, b] : pieces_)
            if (b.Touches(x0, z0, x1, z1)) near.insert(near.end(), piece.begin(), piece.end());
        if (near.empty()) return {};
        return CityPolygons::Intersection(near, CityPolygons::Rect(x0, z0, x1, z1));
    }

private:
    std::vector<std::pair<CityPaths, Bounds>> pieces_;
};

// Scatters the bits of a number so that neighbouring indices give unlike seeds. Each step can be
// undone, so different inputs never give the same output. Zero stays zero, which the constants
// added by the callers avoid for the first index.
uint32_t Mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

// Each prop's own variation of its look (a tree's size and leaves), from its place in the list.
uint32_t PropVariant(size_t index) {
    // Both the dressing and the breakables take their variant from here, by the index in the full
    // prop list. A prop put in earlier in that list therefore changes the look of those after it.
    return Mix(static_cast<uint32_t>(index) * 7 + 3);
}

// The centre is turned and moved by the pose, while the size stays in the box's own axes and the
// two yaws add up.
CityBox ToWorld(const RoadPose& pose, const CityBox& local) {
    CityPlacement at{pose.position, pose.yaw};
    return {at.Apply(local.center), local.size, pose.yaw + local.yaw};
}

// The ground of a block takes the look of the districts along its streets:
// plazas among offices, yards among sheds and factories, grass elsewhere.
enum class Ground { Grass = 0, Plaza = 1, Yard = 2 };
// Indexed by the value of Ground, as are the three counts in GroundOf and the three ground lists
// in Build. A new kind of ground must be added to all of them in the same order.
constexpr const char* kGroundMaterials[] = {"Grass", "CityPlaza", "CityYard"};

// Each edge of the block's outline votes for the district of its nearest road, weighted by the
// edge's length, so many short edges round a corner don't outvote one long street side.
Ground GroundOf(const RoadGraph& g, const CityPaths& block) {
    float counts[3] = {0, 0, 0};
    for (const CityPath& path : block)
        for (size_t i = 0; i < path.size(); ++i) {
            Vector3 a = CityPolygons::ToVector(path[i]);
            // The remainder joins the last point back to the first, as the outlines are closed
            // without repeating a point.
            Vector3 b = CityPolygons::ToVector(path[(i + 1) % path.size()]);
            float length = std::hypot(b.x - a.x, b.z - a.z);
            Vector3 mid = (a + b) * 0.5f;
            float best = std::numeric_limits<float>::max();
            const Road* nearest = nullptr;
            for (const RoadSegment& s : g.segments()) {
                float d = s.centre.Project(mid).distance;
                if (d < best) {
                    best = d;
                    nearest = &g.roads()[s.road];
                }
            }
            // Edges too far from a road have no street and don't vote. With a road 8 wide and a
            // pavement of 2, the limit is 4 + 2 + 3 = 9 from the centre line.
            if (!nearest || best > nearest->width() * 0.5f + nearest->pavement + 3) continue;
            const std::string& style = g.DistrictOf(*nearest).style;
            Ground kind = style == "offices"                          ? Ground::Plaza
                          : style == "harbour" || style == "industry" ? Ground::Yard
                                                                      : Ground::Grass;
            counts[static_cast<int>(kind)] += length;
        }
    float total = counts[0] + counts[1] + counts[2];
    if (total <= 0) return Ground::Grass;
    // Plaza is tested first and needs less, so 45% plaza and 55% yard gives Plaza. With 30% plaza,
    // 45% yard and 25% grass neither limit is met and the block becomes Grass, although yard has
    // the largest share.
    if (counts[1] >= 0.4f * total) return Ground::Plaza;
    if (counts[2] >= 0.5f * total) return Ground::Yard;
    return Ground::Grass;
}

// Trees in the grass left in the middle of blocks (parks, back gardens),
// on a loose grid, clear of buildings and furniture.
std::vector<CityProp> ParkTrees(const CityPaths& grass, const std::vector<CityBuilding>& buildings,
                                const std::vector<CityBox>& furniture) {
    constexpr float kCell = 40.0f, kStep = 18.0f;
    constexpr int kMostPerBlock = 60;
    // Boxes by grid cell, so a tree is tested against its neighbourhood only. It holds pointers
    // into the two lists passed in, which must stay unchanged while it is used.
    std::map<std::pair<int, int>, std::vector<const CityBox*>> near;
    // Rounds down rather than towards zero, so -5 falls in cell -1 and does not share cell 0 with
    // 5.
    auto cellOf = [&](float v) { return static_cast<int>(std::floor(v / kCell)); };
    // Files a box under every cell its padded reach touches, so that a tree needs to look in its
    // own cell alone. A box 10 by 10 centred at x = 35 has r of about 11.1, reaches from 23.9 to
    // 46.1 and goes into cells 0 and 1. The padding has to stay larger than the clearance asked of
    // Overlap below.
    auto file = [&](const CityBox& b) {
        float r = std::hypot(b.size.x, b.size.z) * 0.5f + 4;
        for (int cx = cellOf(b.center.x - r); cx <= cellOf(b.center.x + r); ++cx)
            for (int cz = cellOf(b.center.z - r); cz <= cellOf(b.center.z + r); ++cz)
                near[{cx, cz}].push_back(&b);
    };
    for (const CityBuilding& b : buildings) file(b.box);
    for (const CityBox& f : furniture) file(f);
    std::vector<CityProp> out;
    std::vector<CityPaths> pieces = CityPolygons::Pieces(grass);
    for (size_t pi = 0; pi < pieces.size(); ++pi) {
        // Shrinking the piece keeps trunks away from its edges. Strips too narrow for that vanish
        // and get no trees.
        CityPaths inner = CityPolygons::Offset(pieces[pi], -4);
        if (inner.empty()) continue;
        Bounds b;
        b.Add(inner);
        // Each piece has a generator of its own, so the number of draws made for one piece does
        // not shift the trees of the next.
        engine::Random rng(Mix(static_cast<uint32_t>(pi) + 77));
        int planted = 0;
        // The first point lies half a step in: an area 100 by 100 is tried at 9, 27, 45, 63, 81
        // and 99 each way, 36 points in all. The cap holds for each connected piece of grass.
        for (double z = b.minZ + kStep * 0.5; z < b.maxZ && planted < kMostPerBlock; z += kStep)
            for (double x = b.minX + kStep * 0.5; x < b.maxX && planted < kMostPerBlock;
                 x += kStep) {
                // Braces evaluate from left to right, so the x shift is drawn before the z shift
                // on every compiler. Shifts of up to 6 on a step of 18 leave neighbours at least 6
                // apart, so trees are not tested against each other.
                Vector3 p{static_cast<float>(x) + rng.Range(-6.0f, 6.0f), RoadGraph::kKerbHeight,
                          static_cast<float>(z) + rng.Range(-6.0f, 6.0f)};
                // The draw stands first so that it is used up for points outside the piece too.
                // Swapping the two tests would change the trees that follow.
                if (rng.Range(0, 3) == 0 || !CityPolygons::Contains(inner, p)) continue;
                CityProp tree;
                tree.kind = "tree";
                tree.position = p;
                tree.radius = 0.7f;
                CityBox box = StreetDressing::Collider(tree);
                bool clear = true;
                auto it = near.find({cellOf(p.x), cellOf(p.z)});
                if (it != near.end())
                    for (const CityBox* other : it->second)
                        if (CityBuildings::Overlap(box, *other, 3.0f)) clear = false;
                if (!clear) continue;
                out.push_back(tree);
                ++planted;
            }
    }
    return out;
}

// A closed box as twelve triangles facing out.
void AppendBox(std::vector<Vector3>& vertices, std::vector<int>& triangles, const CityBox& box) {
    // Corner numbers are three bits: 1 for +x, 2 for +y, 4 for +z. Corners 2, 6 and 7 all have the
    // y bit, so the first two triangles are the top.
    static constexpr int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                          {1, 3, 7}, {1, 7, 5}, {0, 4, 6}, {0, 6, 2},
                                          {4, 5, 7}, {4, 7, 6}, {0, 2, 3}, {0, 3, 1}};
    CityPlacement at{box.center, box.yaw};
    Vector3 h = box.size * 0.5f;
    // Read before the corners are added, since the faces count from 0 and must be shifted past
    // what the list already holds.
    int base = static_cast<int>(vertices.size());
    for (int k = 0; k < 8; ++k)
        vertices.push_back(
            at.Apply({(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z}));
    for (const auto& f : kFaces)
        for (int i : f) triangles.push_back(base + i);
}

// Joins one more surface to the tile's single collision mesh. The triangles count from their own
// first vertex, so they are shifted by the vertices present before the insertion.
void AppendCollider(CityTile& tile, const CityTriangles& t) {
    int base = static_cast<int>(tile.colliderVertices.size());
    tile.colliderVertices.insert(tile.colliderVertices.end(), t.vertices.begin(), t.vertices.end());
    for (int i : t.triangles) tile.colliderTriangles.push_back(base + i);
}

// The kerb wall along one stretch of the carriageway's outline, facing the road.
void AddKerbWall(CityTile& tile, CityMeshWriter& mesh, const Vector3& a, const Vector3& b) {
    const float k = RoadGraph::kKerbHeight;
    // For a stretch running along +x, d is (1, 0, 0) and the normal comes out as (0, 0, 1), which
    // is the left side.
    Vector3 d = b - a;
    // The carriageway lies left of its outlines: that is where the wall faces.
    Vector3 normal{-d.z, 0, d.x};
    mesh.AddWall("Kerb", a, b, 0, k, normal);
    int base = static_cast<int>(tile.colliderVertices.size());
    tile.colliderVertices.insert(tile.colliderVertices.end(),
                                 {{a.x, 0, a.z}, {b.x, 0, b.z}, {b.x, k, b.z}, {a.x, k, a.z}});
    tile.colliderTriangles.insert(tile.colliderTriangles.end(),
                                  {base, base + 2, base + 1, base, base + 3, base + 2});
}

}  // namespace

// Regions and kerb walls are cut at the tile lines. Paint, buildings and props go whole to the
// tile that holds their centre or position, so they may reach over its edge but are never drawn
// twice.
CityGeometry CityBuilder::Build(const RoadGraph& g, const std::vector<PlaceLayout>& places,
                                const Options& options) {
    CityGeometry out;
    const float k = RoadGraph::kKerbHeight;
    const CityOutlines plan = CityOutlines::Build(g, places);
    // A failed fill is counted for the caller to see and does not stop the build; whatever
    // triangles it returned are still used.
    auto fill = [&](const CityPaths& region, float y) {
        CityTriangles t = CityTessellator::Fill(region, y);
        out.unfilledRegions += t.failed ? 1 : 0;
        return t;
    };
    out.boundsMin = g.boundsMin();
    out.boundsMax = g.boundsMax();
    out.tileSize = kTileSize;
    // Rounded up so that a last, partial tile covers the remainder, and at least 1 so that
    // tileIndex has a tile to give even for a graph without extent.
    out.columns =
        std::max(1, static_cast<int>(std::ceil((out.boundsMax.x - out.boundsMin.x) / kTileSize)));
    out.rows =
        std::max(1, static_cast<int>(std::ceil((out.boundsMax.z - out.boundsMin.z) / kTileSize)));
    out.carriageway = plan.carriageway;
    out.carriagewayPieces = CityPolygons::Pieces(plan.carriageway);

    // The ground plan, tile by tile.
    const std::array<const CityPaths*, kCityRegionCount> regions = {
        nullptr, &plan.carriageway, &plan.kerbs, &plan.pavements, &plan.islandGrass, &plan.blocks};
    // The list above must follow the values of CityRegion, as tiles are read by them. The first
    // value has no outline, so its entry stays null and the clipping loop starts at 1.
    std::vector<std::unique_ptr<Indexed>> indexed;
    for (const CityPaths* r : regions)
        indexed.push_back(r ? std::make_unique<Indexed>(*r) : nullptr);
    // The look is chosen for a whole block before it is cut, so a block that spans several tiles
    // has the same ground in each.
    std::array<CityPaths, 3> grounds;
    for (const CityPaths& piece : CityPolygons::Pieces(plan.blocks)) {
        CityPaths& to = grounds[static_cast<size_t>(GroundOf(g, piece))];
        to.insert(to.end(), piece.begin(), piece.end());
    }
    std::vector<std::unique_ptr<Indexed>> groundIndex;
    for (const CityPaths& r : grounds) groundIndex.push_back(std::make_unique<Indexed>(r));
    for (int row = 0; row < out.rows; ++row)
        for (int col = 0; col < out.columns; ++col) {
            CityTile t;
            t.column = col;
            t.row = row;
            t.min = {out.boundsMin.x + kTileSize * static_cast<float>(col), 0,
                     out.boundsMin.z + kTileSize * static_cast<float>(row)};
            t.max = {std::min(out.boundsMax.x, t.min.x + kTileSize), 0,
                     std::min(out.boundsMax.z, t.min.z + kTileSize)};
            // The blocks are clipped here as one region for lookups; what is drawn of them comes
            // from the three ground lists further down.
            for (int r = 1; r < kCityRegionCount; ++r)
                t.regions[static_cast<size_t>(r)] =
                    indexed[static_cast<size_t>(r)]->Clip(t.min.x, t.min.z, t.max.x, t.max.z);
            // Tiles are stored row by row, and tileIndex relies on that: with 4 columns, row 2 and
            // column 1 is tile 9.
            out.tiles.push_back(std::move(t));
        }
    // Points beyond the bounds go to the nearest border tile, so the result is always a valid
    // index.
    auto tileIndex = [&](const Vector3& p) {
        int c =
            std::clamp(static_cast<int>((p.x - out.boundsMin.x) / kTileSize), 0, out.columns - 1);
        int r = std::clamp(static_cast<int>((p.z - out.boundsMin.z) / kTileSize), 0, out.rows - 1);
        return static_cast<size_t>(r * out.columns + c);
    };

    struct Writers {
        CityMeshWriter asphalt{""}, markings{""}, kerbs{""}, pavements{""}, blocks{""},
            buildings{""}, dressing{""};
    };
    // Entry i writes for tile i, so no tile may be added, removed or moved from here on.
    std::vector<Writers> w(out.tiles.size());
    for (size_t i = 0; i < out.tiles.size(); ++i) {
        CityTile& t = out.tiles[i];
        std::string id = std::to_string(t.column) + "_" + std::to_string(t.row);
        w[i].asphalt = CityMeshWriter("City/Asphalt_" + id);
        w[i].markings = CityMeshWriter("City/Markings_" + id);
        w[i].kerbs = CityMeshWriter("City/Kerbs_" + id);
        w[i].pavements = CityMeshWriter("City/Pavements_" + id);
        w[i].blocks = CityMeshWriter("City/Blocks_" + id);
        w[i].buildings = CityMeshWriter("City/Buildings_" + id);
        w[i].dressing = CityMeshWriter("City/Dressing_" + id);

        // The road lies at height 0 and adds nothing to the tile's collision mesh, unlike the
        // raised surfaces below, which are both drawn and collided with.
        w[i].asphalt.AddTriangles("Asphalt", fill(t.regions[size_t(CityRegion::Carriageway)], 0));
        CityTriangles stones = fill(t.regions[size_t(CityRegion::Kerb)], k);
        w[i].kerbs.AddTriangles("KerbLight", stones);
        AppendCollider(t, stones);
        CityTriangles walk = fill(t.regions[size_t(CityRegion::Pavement)], k);
        w[i].pavements.AddTriangles("CityPavement", walk);
        AppendCollider(t, walk);
        CityTriangles island = fill(t.regions[size_t(CityRegion::Island)], k);
        w[i].blocks.AddTriangles("Grass", island);
        AppendCollider(t, island);
        for (size_t gi = 0; gi < groundIndex.size(); ++gi) {
            CityTriangles ground =
                fill(groundIndex[gi]->Clip(t.min.x, t.min.z, t.max.x, t.max.z), k);
            w[i].blocks.AddTriangles(kGroundMaterials[gi], ground);
            AppendCollider(t, ground);
        }
    }

    // Kerb walls along every outline of the carriageway, cut where they
    // cross from one tile to the next.
    for (const CityPath& path : plan.carriageway)
        for (size_t i = 0; i < path.size(); ++i) {
            Vector3 a = CityPolygons::ToVector(path[i]);
            Vector3 b = CityPolygons::ToVector(path[(i + 1) % path.size()]);
            // Fractions along the edge, with both ends included, so an edge that crosses no tile
            // line still gives one wall.
            std::vector<float> cuts = {0, 1};
            for (int axis = 0; axis < 2; ++axis) {
                float pa = axis == 0 ? a.x : a.z, pb = axis == 0 ? b.x : b.z;
                float origin = axis == 0 ? out.boundsMin.x : out.boundsMin.z;
                // An edge that does not move along this axis crosses none of its lines, and the
                // division below would be by zero.
                if (pa == pb) continue;
                float lo = std::min(pa, pb), hi = std::max(pa, pb);
                for (float line = origin + kTileSize * std::ceil((lo - origin) / kTileSize);
                     line < hi; line += kTileSize)
                    cuts.push_back((line - pa) / (pb - pa));
            }
            // The cuts for x and z were added after the 1 and separately, so they are out of order
            // until now.
            std::sort(cuts.begin(), cuts.end());
            for (size_t c = 0; c + 1 < cuts.size(); ++c) {
                // A line through an end of the edge, or an edge through a tile's corner, gives the
                // same fraction twice; this drops the empty stretch between.
                if (cuts[c + 1] - cuts[c] < 1e-6f) continue;
                Vector3 p0 = Vector3::Lerp(a, b, cuts[c]), p1 = Vector3::Lerp(a, b, cuts[c + 1]);
                // The middle decides, as the ends may lie exactly on a tile line and could fall to
                // either side.
                size_t ti = tileIndex((p0 + p1) * 0.5f);
                AddKerbWall(out.tiles[ti], w[ti].kerbs, p0, p1);
                out.kerbLines.push_back({p0, p1});
            }
        }

    // Paint.
    CityPaint paint = CityMarkings::Build(
        g, places, [&](const Vector3& p) { return out.RegionAt(p) == CityRegion::Carriageway; });
    auto quadCentre = [](const std::array<Vector3, 4>& q) {
        return (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    };
    for (const auto& q : paint.white)
        w[tileIndex(quadCentre(q))].markings.AddQuad("RoadMarking", q[0], q[1], q[2], q[3],
                                                     Vector3::Up());
    for (const auto& q : paint.yellow)
        w[tileIndex(quadCentre(q))].markings.AddQuad("StopBay", q[0], q[1], q[2], q[3],
                                                     Vector3::Up());
    // Has to be set before the dressing and the walkways, which both read the crossings from here.
    out.crossings = paint.crossings;

    // The places' furniture, and where it stands in the world.
    out.furniture = PlaceModels::Build(places);
    std::vector<CityBox> furnitureBoxes, raisedFurniture;
    for (auto& list : out.furniture)
        for (CityFurniture& f : list) {
            CityRegion at = out.RegionAt(f.pose.position);
            f.onPavement = at == CityRegion::Pavement || at == CityRegion::Kerb;
            for (const CityBox& c : f.colliders) {
                furnitureBoxes.push_back(ToWorld(f.pose, c));
                // Only furniture standing at kerb height can block a walkway. Pieces at road level
                // are still kept clear of by buildings and trees through the full list.
                if (f.pose.position.y > k * 0.5f) raisedFurniture.push_back(furnitureBoxes.back());
            }
        }

    out.buildings = CityBuildings::Place(g, plan.blocks, furnitureBoxes);
    for (size_t i = 0; i < out.buildings.size(); ++i) {
        const CityBuilding& b = out.buildings[i];
        size_t ti = tileIndex(b.box.center);
        // The seed comes from the building's place in the list, so the same plan gives the same
        // looks on every build.
        BuildingLooks::Add(w[ti].buildings, b, Mix(static_cast<uint32_t>(i) + 1));
        out.tiles[ti].buildingBoxes.push_back(b.box);
    }

    // Holds pointers to the lists, not copies, so the crossings and furniture boxes must stay as
    // they are until Place returns.
    StreetDressing::Context cx;
    cx.graph = &g;
    cx.places = &places;
    cx.crossings = &out.crossings;
    cx.keepClear = &furnitureBoxes;
    cx.regionAt = [&](const Vector3& p) { return out.RegionAt(p); };
    out.props = StreetDressing::Place(cx);
    // Park trees are added at the end, so they leave the street props' indices alone. After this
    // loop the list must keep its order: variants, breakables and vertex owners all refer to props
    // by index.
    for (CityProp& tree :
         ParkTrees(grounds[static_cast<size_t>(Ground::Grass)], out.buildings, furnitureBoxes))
        out.props.push_back(tree);
    const std::vector<std::string>& apart = options.breakableKinds;
    std::vector<CityBox> propBoxes;
    for (size_t i = 0; i < out.props.size(); ++i) {
        const CityProp& p = out.props[i];
        size_t ti = tileIndex(p.position);
        // This list has a box for every prop, breakable or not, and feeds the walkways' obstacles.
        // The tile's own boxes and collision mesh get only the props that cannot be taken out.
        propBoxes.push_back(StreetDressing::Collider(p));
        CityTile& t = out.tiles[ti];
        if (std::find(apart.begin(), apart.end(), p.kind) != apart.end()) {
            t.breakables.push_back(i);
            continue;
        }
        StreetDressing::AddLook(w[ti].dressing, p, PropVariant(i));
        t.propBoxes.push_back(propBoxes.back());
        AppendBox(t.propVertices, t.propTriangles, propBoxes.back());
    }

    // Walkways: the footway round each block, then the crossings.
    std::vector<CityPaths> footways = CityPolygons::Pieces(plan.walkable);
    // Bounds are sorted together with the index, so the footways themselves stay in place and can
    // be looked up by it.
    std::vector<std::pair<Bounds, size_t>> order;
    for (size_t i = 0; i < footways.size(); ++i) {
        Bounds b;
        b.Add(footways[i]);
        order.push_back({b, i});
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Rounding puts blocks in the same row although their centres differ slightly: 9.8 and
        // 10.2 both count as 10, and x then decides. The names Block1, Block2 and so on follow
        // this order.
        double az = std::round((a.first.minZ + a.first.maxZ) * 0.5),
               bz = std::round((b.first.minZ + b.first.maxZ) * 0.5);
        if (az != bz) return az < bz;
        return (a.first.minX + a.first.maxX) < (b.first.minX + b.first.maxX);
    });
    std::vector<CityBox> obstacles = propBoxes;
    obstacles.insert(obstacles.end(), raisedFurniture.begin(), raisedFurniture.end());
    for (const auto& [b, i] : order) {
        CityWalkway wk;
        wk.name = "Block" + std::to_string(out.walkways.size() + 1);
        wk.ground = fill(footways[i], k);
        wk.min = {static_cast<float>(b.minX), k, static_cast<float>(b.minZ)};
        wk.max = {static_cast<float>(b.maxX), k, static_cast<float>(b.maxZ)};
        // An obstacle belongs to the footway that contains its centre. The comparisons with the
        // bounds come first to spare most of the exact tests.
        for (const CityBox& o : obstacles)
            if (o.center.x >= b.minX && o.center.x <= b.maxX && o.center.z >= b.minZ &&
                o.center.z <= b.maxZ && CityPolygons::Contains(footways[i], o.center))
                wk.obstacles.push_back(o);
        out.walkways.push_back(std::move(wk));
    }
    for (size_t i = 0; i < out.crossings.size(); ++i) {
        const CityCrossing& c = out.crossings[i];
        CityWalkway wk;
        wk.name = "Crossing" + std::to_string(i + 1);
        // The slab is centred at -0.05 and 0.1 thick, which puts its top at 0; the added 0.3 is
        // 0.15 at each end.
        wk.isCrossing = true;
        // A thin slab whose top is the road, reaching just under the kerbs.
        wk.box = {{c.center.x, -0.05f, c.center.z}, {c.across + 0.3f, 0.1f, c.along}, c.yaw};
        // The box may be turned, so its bounds are taken over the corners: 6.3 by 3 at a yaw of 90
        // degrees covers 3 in x and 6.3 in z.
        auto corners = wk.box.Footprint();
        wk.min = wk.max = corners[0];
        for (const Vector3& v : corners) {
            wk.min = {std::min(wk.min.x, v.x), 0, std::min(wk.min.z, v.z)};
            wk.max = {std::max(wk.max.x, v.x), 0, std::max(wk.max.z, v.z)};
        }
        out.walkways.push_back(std::move(wk));
    }

    // It is given the geometry but not the writers, and the tile meshes assigned below would
    // replace anything stored in them here.
    CityEdge::Build(g, out);

    for (size_t i = 0; i < out.tiles.size(); ++i) {
        CityTile& t = out.tiles[i];
        t.asphalt = w[i].asphalt.Finish();
        t.markings = w[i].markings.Finish();
        t.kerbs = w[i].kerbs.Finish();
        t.pavements = w[i].pavements.Finish();
        t.blocks = w[i].blocks.Finish();
        t.buildings = w[i].buildings.Finish();
        t.dressing = w[i].dressing.Finish();
        if (t.breakables.empty()) continue;
        CityMeshWriter look("City/Breakables_" + std::to_string(t.column) + "_" +
                            std::to_string(t.row));
        // The owner is set before each prop's shapes, so that every vertex carries the prop's
        // index and BreakablesLook can find it again.
        for (size_t p : t.breakables) {
            look.SetOwner(static_cast<uint32_t>(p));
            StreetDressing::AddLook(look, out.props[p], PropVariant(p));
        }
        t.breakablesLook = look.Finish();
    }
    return out;
}

// The list of hidden props is by index over the whole city, not the tile, and props past its end
// count as shown. With none of the tile's props hidden the result shares the build's own mesh, so
// callers must not write to it. A tile number out of range throws.
CityMesh CityBuilder::BreakablesLook(const CityGeometry& geo, size_t tile,
                                     const std::vector<bool>& hidden) {
    const CityTile& t = geo.tiles.at(tile);
    const CityMesh& all = t.breakablesLook;
    auto out = [&](size_t prop) { return prop < hidden.size() && hidden[prop]; };
    if (all.empty() || std::none_of(t.breakables.begin(), t.breakables.end(), out)) return all;
    // The build's look without the hidden props' vertices and triangles: no
    // shapes are made again, and what is left keeps its order.
    const engine::Mesh& from = *all.mesh;
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = from.name;
    CityMesh less;
    constexpr uint32_t kGone = 0xffffffffu;
    // Maps old vertex numbers to new ones. If vertices 1 and 2 of five are dropped, it reads 0,
    // gone, gone, 1, 2.
    std::vector<uint32_t> remap(from.vertices.size(), kGone);
    for (size_t v = 0; v < from.vertices.size(); ++v) {
        const uint32_t owner = all.owners[v];
        if (owner != CityMesh::kNoOwner && out(owner)) continue;
        remap[v] = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back(from.vertices[v]);
        // Kept in step with the vertices, one owner for each, just as in the full look.
        less.owners.push_back(owner);
    }
    for (size_t s = 0; s < from.subMeshes.size(); ++s) {
        const engine::Mesh::SubMesh& sm = from.subMeshes[s];
        engine::Mesh::SubMesh kept;
        kept.firstIndex = static_cast<uint32_t>(mesh->indices.size());
        // Adding to i rather than subtracting from the count keeps an empty range from wrapping
        // round. From index 6 with a count of 6, it visits 6 and 9 and stops.
        for (uint32_t i = sm.firstIndex; i + 2 < sm.firstIndex + sm.indexCount; i += 3) {
            const uint32_t a = remap[from.indices[i]], b = remap[from.indices[i + 1]],
                           c = remap[from.indices[i + 2]];
            if (a == kGone || b == kGone || c == kGone) continue;
            mesh->indices.insert(mesh->indices.end(), {a, b, c});
        }
        kept.indexCount = static_cast<uint32_t>(mesh->indices.size()) - kept.firstIndex;
        // A part left without triangles goes together with its material, as the two lists are
        // matched by position.
        if (kept.indexCount == 0) continue;
        mesh->subMeshes.push_back(kept);
        less.materials.push_back(all.materials[s]);
    }
    // Has to wait until the vertices are copied, as leaving props out can make the mesh smaller
    // than the full one.
    mesh->RecalculateBounds();
    less.mesh = std::move(mesh);
    return less;
}

}  // namespace packages
