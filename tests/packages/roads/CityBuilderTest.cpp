/*
 * Holds a whole built city to rules that its graph and places imply. The tests take a fixture city
 * with its graph, places and finished geometry, then sample points, boxes and meshes of that
 * geometry and compare them with positions worked out again from the graph. Two tests also run
 * CityBuilder::Build themselves, once to show that the result is repeatable and once with some
 * prop kinds kept apart. Since many checks sit inside loops, several tests also demand a least
 * count, so that an empty city cannot pass.
 */
#include "packages/roads/CityBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "packages/roads/CityBuildings.h"
#include "packages/roads/CityMeshWriter.h"
#include "packages/roads/CityPolygons.h"
#include "packages/roads/StreetDressing.h"
#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityGeometry;
using packages::CityMesh;
using packages::CityPaths;
using packages::CityPolygons;
using packages::CityRegion;
using packages::RoadGraph;
using testing_support::BuiltCity;
using testing_support::FlatDistance;
using testing_support::GameCity;

// The order of the checks matters: emptiness is settled before either mesh is dereferenced, and
// the vertex counts are known to be equal before memcmp reads both arrays over the length of the
// first. Two empty meshes still have to agree on their materials.
bool SameMesh(const CityMesh& a, const CityMesh& b) {
    if (a.empty() != b.empty() || a.materials != b.materials) return false;
    if (a.empty()) return true;
    const auto& ma = *a.mesh;
    const auto& mb = *b.mesh;
    if (ma.vertices.size() != mb.vertices.size() || ma.indices != mb.indices) return false;
    if (ma.subMeshes.size() != mb.subMeshes.size()) return false;
    // Byte for byte: positions, normals, texture coordinates and colours.
    return std::memcmp(ma.vertices.data(), mb.vertices.data(),
                       ma.vertices.size() * sizeof(ma.vertices[0])) == 0;
}

// Exact float comparison on purpose: a repeated build has to give the same bits, so a tolerance
// would hide a difference.
bool SameBox(const packages::CityBox& a, const packages::CityBox& b) {
    return a.center == b.center && a.size == b.size && a.yaw == b.yaw;
}

// Order is part of the promise. Tiles, buildings, props and walkways are compared index by index,
// so a build that gave the same things in another order would fail. The size checks are ASSERTs
// because the loops after them index both cities with one counter.
TEST(CityBuilderTest, TheSameGraphGivesTheSameCityByteForByte) {
    const BuiltCity& a = GameCity();
    CityGeometry b = packages::CityBuilder::Build(a.graph, a.places);
    const CityGeometry& g = a.geometry;
    ASSERT_EQ(g.tiles.size(), b.tiles.size());
    for (size_t i = 0; i < g.tiles.size(); ++i) {
        const auto& ta = g.tiles[i];
        const auto& tb = b.tiles[i];
        EXPECT_TRUE(SameMesh(ta.asphalt, tb.asphalt) && SameMesh(ta.markings, tb.markings) &&
                    SameMesh(ta.kerbs, tb.kerbs) && SameMesh(ta.pavements, tb.pavements) &&
                    SameMesh(ta.blocks, tb.blocks) && SameMesh(ta.buildings, tb.buildings) &&
                    SameMesh(ta.dressing, tb.dressing))
            << "tile " << i;
        EXPECT_EQ(ta.colliderVertices, tb.colliderVertices) << "tile " << i;
        EXPECT_EQ(ta.colliderTriangles, tb.colliderTriangles) << "tile " << i;
    }
    ASSERT_EQ(g.buildings.size(), b.buildings.size());
    for (size_t i = 0; i < g.buildings.size(); ++i)
        EXPECT_TRUE(SameBox(g.buildings[i].box, b.buildings[i].box)) << "building " << i;
    ASSERT_EQ(g.props.size(), b.props.size());
    for (size_t i = 0; i < g.props.size(); ++i)
        EXPECT_TRUE(g.props[i].position == b.props[i].position &&
                    g.props[i].kind == b.props[i].kind);
    ASSERT_EQ(g.walkways.size(), b.walkways.size());
    for (size_t i = 0; i < g.walkways.size(); ++i) {
        EXPECT_EQ(g.walkways[i].name, b.walkways[i].name);
        EXPECT_EQ(g.walkways[i].ground.vertices, b.walkways[i].ground.vertices);
    }
    EXPECT_TRUE(SameMesh(g.edge, b.edge));
}

// Builds the town a second time with lamps and hydrants kept apart and compares it with the plain
// build. Nothing may be lost: what leaves a tile's dressing must turn up in its breakables, and a
// look made with some props hidden must shrink by exactly those props.
TEST(CityBuilderTest, KindsKeptApartLeaveTheDressingForALookAndBoxesOfTheirOwn) {
    const BuiltCity& town = testing_support::SmallTown();
    packages::CityBuilder::Options options;
    options.breakableKinds = {"lamp", "hydrant"};
    CityGeometry apart = packages::CityBuilder::Build(town.graph, town.places, options);
    const CityGeometry& all = town.geometry;
    ASSERT_EQ(apart.tiles.size(), all.tiles.size());
    size_t kept = 0;
    for (size_t i = 0; i < all.tiles.size(); ++i) {
        const auto& ta = apart.tiles[i];
        const auto& tb = all.tiles[i];
        EXPECT_TRUE(tb.breakables.empty() && tb.breakablesLook.empty());
        // The ground and the buildings are the same; the dressing loses the kinds kept apart.
        EXPECT_TRUE(SameMesh(ta.asphalt, tb.asphalt) && SameMesh(ta.buildings, tb.buildings) &&
                    SameMesh(ta.blocks, tb.blocks))
            << "tile " << i;
        // Counts the tile's lamps and hydrants from the plain build. The index p is looked up in
        // the other build's breakables, so both builds must list their props in the same order.
        size_t withKinds = 0;
        for (size_t p = 0; p < all.props.size(); ++p) {
            const auto& prop = all.props[p];
            // TileAt gives a pointer into the tiles, so comparing addresses tells whether the prop
            // belongs to this very tile.
            if (all.TileAt(prop.position) != &tb) continue;
            if (prop.kind == "lamp" || prop.kind == "hydrant") {
                ++withKinds;
                EXPECT_NE(std::find(ta.breakables.begin(), ta.breakables.end(), p),
                          ta.breakables.end())
                    << prop.kind << " " << p;
            }
        }
        // Each expected index was found above, so an equal count leaves no room for duplicates or
        // strangers in the list.
        ASSERT_EQ(ta.breakables.size(), withKinds) << "tile " << i;
        EXPECT_TRUE(std::is_sorted(ta.breakables.begin(), ta.breakables.end()));
        kept += withKinds;
        auto triangles = [](const CityMesh& m) { return m.empty() ? 0 : m.mesh->triangleCount(); };
        EXPECT_EQ(triangles(ta.dressing) + triangles(ta.breakablesLook), triangles(tb.dressing))
            << "tile " << i;
        // Each prop kept apart takes exactly one box out of the tile's shared ones: with 12 boxes
        // in the plain build and 3 props kept apart, 9 remain.
        EXPECT_EQ(ta.propBoxes.size() + withKinds, tb.propBoxes.size()) << "tile " << i;
        // A box has six faces of two triangles with three corners each, which makes 36 entries.
        EXPECT_EQ(ta.propTriangles.size(), ta.propBoxes.size() * 36) << "tile " << i;
        if (withKinds == 0) continue;
        // Made again with nothing hidden, the look is the kept one byte for byte.
        EXPECT_TRUE(
            SameMesh(packages::CityBuilder::BreakablesLook(apart, i, {}), ta.breakablesLook));
        // This compares the mesh handles, not their contents: with nothing hidden the call has to
        // hand back the mesh the tile already holds instead of making an equal one.
        EXPECT_EQ(packages::CityBuilder::BreakablesLook(apart, i, {}).mesh, ta.breakablesLook.mesh);
        // Without one, exactly its own look is gone.
        const size_t first = ta.breakables.front();
        // The flags are indexed by the prop's place in the whole city's list, not by its place in
        // the tile's breakables, hence the size of props.
        std::vector<bool> hidden(apart.props.size(), false);
        hidden[first] = true;
        CityMesh less = packages::CityBuilder::BreakablesLook(apart, i, hidden);
        packages::CityMeshWriter own("one");
        packages::StreetDressing::AddLook(own, apart.props[first], 0);
        CityMesh one = own.Finish();
        EXPECT_EQ(triangles(less) + triangles(one), triangles(ta.breakablesLook));
        // The tile must hold at least one more kept prop besides the hidden one, or the look would
        // be empty and the vertex count below would have no mesh to read.
        ASSERT_FALSE(less.empty());
        EXPECT_EQ(less.mesh->vertices.size() + one.mesh->vertices.size(),
                  ta.breakablesLook.mesh->vertices.size());
        // The owners name a prop index for each vertex, one entry per vertex, so the hidden prop
        // must not appear and the two lengths must match.
        EXPECT_EQ(std::count(less.owners.begin(), less.owners.end(), first), 0);
        ASSERT_EQ(less.owners.size(), less.mesh->vertices.size());
        // All of them hidden: nothing to draw.
        for (size_t p : ta.breakables) hidden[p] = true;
        EXPECT_TRUE(packages::CityBuilder::BreakablesLook(apart, i, hidden).empty());
    }
    EXPECT_GT(kept, 20u);
    // Moving looks from one mesh to another must leave the city's total as it was.
    EXPECT_EQ(apart.TriangleCount(), all.TriangleCount());
}

// Walks a grid of points out from every junction along each of its arms. A single point that is
// not carriageway, such as a sliver between the junction's surface and the arm, ends the test.
TEST(CityBuilderTest, EveryJunctionsSurfaceJoinsItsArmsWithoutGaps) {
    const BuiltCity& c = GameCity();
    const CityGeometry& g = c.geometry;
    EXPECT_EQ(g.carriagewayPieces.size(), 1u) << "the carriageway is one connected surface";
    EXPECT_EQ(g.unfilledRegions, 0) << "every outline is filled";
    for (size_t ji = 0; ji < c.graph.junctions().size(); ++ji) {
        const auto& j = c.graph.junctions()[ji];
        for (int si : j.segments) {
            const auto& seg = c.graph.segments()[si];
            const auto& road = c.graph.roads()[seg.road];
            float len = seg.centre.length();
            // Going 10 m past the junction's clearance carries the samples over the seam and onto
            // the plain road.
            float reach = c.graph.JunctionClearance(static_cast<int>(ji), si) + 10;
            // Staying 0.2 m inside the edge keeps rounding at the kerb from deciding the region. A
            // road 8 m wide is sampled from -3.8 to 3.8 m in steps of 0.95 m.
            float half = road.width() * 0.5f - 0.2f;
            // From the junction's middle out along the arm, across the whole road.
            for (float d = 0; d <= reach; d += 0.5f) {
                // Distances along a segment count from its start, so an arm that ends at this
                // junction is walked backwards: on a 100 m segment, 5 m out is at 95.
                float at = seg.from == static_cast<int>(ji) ? d : len - d;
                for (float o = -half; o <= half; o += half / 4) {
                    Vector3 p = seg.centre.OffsetPointAt(at, o);
                    if (j.IsRoundabout() && FlatDistance(p, j.position) < j.islandRadius + 0.5f)
                        continue;  // the island
                    ASSERT_EQ(g.RegionAt(p), CityRegion::Carriageway)
                        << j.name << " towards " << road.name << " at " << d << " m, " << o
                        << " m across (" << p.x << ", " << p.z << ")";
                }
            }
        }
    }
}

// Distance on the ground from p to the stretch between a and b, heights ignored. Clamping t to
// 0..1 makes points past an end measure to that end: with a at x = 0 and b at x = 10, a point at x
// = 12 on the same line is 2 m away. If a and b coincide, t stays 0 and the distance is to a, with
// no division by zero.
float DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
    float len2 = ab.x * ab.x + ab.z * ab.z;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.z * ab.z) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(ap.x - ab.x * t, ap.z - ab.z * t);
}

TEST(CityBuilderTest, KerbsRunAlongEveryRoadEdge) {
    const BuiltCity& c = GameCity();
    const CityGeometry& g = c.geometry;
    int checked = 0, driveways = 0;
    for (size_t si = 0; si < c.graph.segments().size(); ++si) {
        const auto& seg = c.graph.segments()[si];
        const auto& road = c.graph.roads()[seg.road];
        float len = seg.centre.length();
        // Both ends are trimmed by the junction's clearance and 2 m more, since the edge of a
        // junction does not follow the straight offset of the road. A segment too short for both
        // trims gives from >= to and is not sampled.
        float from = c.graph.JunctionClearance(seg.from, static_cast<int>(si)) + 2;
        float to = len - c.graph.JunctionClearance(seg.to, static_cast<int>(si)) - 2;
        for (float d = from; d < to; d += 5)
            for (float side : {-1.0f, 1.0f}) {
                Vector3 edge = seg.centre.OffsetPointAt(d, side * road.width() * 0.5f);
                Vector3 beyond = seg.centre.OffsetPointAt(d, side * (road.width() * 0.5f + 1));
                // One metre past the edge is still roadway only where something opens onto the
                // road, so such samples are counted apart and need no kerb.
                if (g.RegionAt(beyond) == CityRegion::Carriageway) {
                    ++driveways;  // a driveway into a lot: the kerb is dropped here
                    continue;
                }
                float best = 1e9f;
                // The nearest of all the kerb lines will do; the line does not have to belong to
                // this road.
                for (const auto& line : g.kerbLines)
                    best = std::min(best, DistanceToLine(edge, line[0], line[1]));
                ASSERT_LT(best, 0.05f)
                    << road.name << " at " << seg.startAt + d << " m, side " << side;
                EXPECT_EQ(
                    g.RegionAt(seg.centre.OffsetPointAt(d, side * (road.width() * 0.5f + 0.1f))),
                    CityRegion::Kerb);
                ++checked;
            }
    }
    EXPECT_GT(checked, 4000);
    EXPECT_GT(driveways, 10);
    // Keeps the exemption above from swallowing the test: with 5000 kerb samples there must be
    // fewer than 500 driveways.
    EXPECT_LT(driveways, checked / 10);
}

// Tests each building's ground outline against the regions, the later buildings in the list and
// the furniture of the places. Heights play no part, so a building above another would count as
// overlapping.
TEST(CityBuilderTest, BuildingsStandOnBlocksClearOfRoadsPavementsLotsFurnitureAndEachOther) {
    const BuiltCity& c = GameCity();
    const CityGeometry& g = c.geometry;
    ASSERT_GT(g.buildings.size(), 500u);
    std::vector<packages::CityBox> furniture;
    for (size_t i = 0; i < g.furniture.size(); ++i)
        for (const auto& f : g.furniture[i])
            for (const auto& box : f.colliders) {
                // A collider's box is given relative to its piece of furniture, so the pose has to
                // be applied to its centre and the two yaws added before it can be compared with
                // buildings.
                packages::CityPlacement at{f.pose.position, f.pose.yaw};
                furniture.push_back({at.Apply(box.center), box.size, f.pose.yaw + box.yaw});
            }
    auto outline = [](const packages::CityBox& b) {
        auto fp = b.Footprint();
        return CityPolygons::Polygon({fp.begin(), fp.end()});
    };
    for (size_t i = 0; i < g.buildings.size(); ++i) {
        const auto& b = g.buildings[i].box;
        auto fp = b.Footprint();
        // The edges and the middle are all block ground.
        for (size_t k = 0; k < 4; ++k) {
            const Vector3& p0 = fp[k];
            const Vector3& p1 = fp[(k + 1) % 4];
            float len = FlatDistance(p0, p1);
            // A sample each metre may stop short of p1, but p1 is the next edge's p0 and is tested
            // there at t = 0.
            for (float t = 0; t <= len; t += 1.0f) {
                Vector3 p = Vector3::Lerp(p0, p1, t / len);
                ASSERT_EQ(g.RegionAt(p), CityRegion::Block)
                    << "building " << i << " (" << g.buildings[i].style
                    << ") reaches off its block at " << p.x << ", " << p.z;
            }
        }
        EXPECT_EQ(g.RegionAt(b.center), CityRegion::Block);
        CityPaths mine = outline(b);
        for (size_t k = i + 1; k < g.buildings.size(); ++k) {
            const auto& o = g.buildings[k].box;
            // Half of both diagonals added together is the farthest apart two touching boxes can
            // have their centres. Two of 30 by 40 m have diagonals of 50, so beyond 50 m the
            // costly polygon intersection is skipped without missing an overlap.
            float reach = (std::hypot(b.size.x, b.size.z) + std::hypot(o.size.x, o.size.z)) * 0.5f;
            if (FlatDistance(b.center, o.center) > reach) continue;
            // Walls that merely touch may leave a sliver from rounding, so up to a hundredth of a
            // square metre is let through.
            EXPECT_LT(CityPolygons::Area(CityPolygons::Intersection(mine, outline(o))), 0.01)
                << "buildings " << i << " and " << k << " overlap";
        }
        for (const auto& f : furniture) {
            if (FlatDistance(b.center, f.center) > 80) continue;
            EXPECT_LT(CityPolygons::Area(CityPolygons::Intersection(mine, outline(f))), 0.01)
                << "building " << i << " stands in a place's furniture";
        }
    }
}

TEST(CityBuilderTest, EachStyleHasItsOwnBuildings) {
    const BuiltCity& c = GameCity();
    std::map<std::string, int> styles;
    std::map<std::string, float> tallest;
    for (const auto& b : c.geometry.buildings) {
        ++styles[b.style];
        tallest[b.style] = std::max(tallest[b.style], b.box.size.y);
    }
    // Looking up a style nobody used gives 0, so a missing style fails here with its name.
    for (const char* s : {"town", "offices", "harbour", "suburb", "industry"})
        EXPECT_GE(styles[s], 20) << s;
    EXPECT_GT(tallest["offices"], 2 * tallest["suburb"]);
}

TEST(CityBuilderTest, DressingStandsOnFootwaysClearOfCrossingsDrivewaysAndPlacesKerbs) {
    const BuiltCity& c = GameCity();
    const CityGeometry& g = c.geometry;
    std::map<std::string, int> kinds;
    int gardenTrees = 0;
    for (const auto& p : g.props) {
        // A negative road marks a prop that belongs to no street. It must be handled before the
        // street checks, which expect pavement or kerb under the prop.
        if (p.road < 0) {
            // A tree in a block's garden: on the block's grass, clear of the buildings.
            ++gardenTrees;
            ASSERT_EQ(p.kind, "tree");
            ASSERT_EQ(g.RegionAt(p.position), CityRegion::Block);
            for (const auto& b : g.buildings) {
                if (FlatDistance(b.box.center, p.position) > 60) continue;
                // The trunk is stood in for by a 1 m cube, and the margin keeps it 2 m off the
                // walls.
                ASSERT_FALSE(
                    packages::CityBuildings::Overlap(b.box, {p.position, {1, 1, 1}, 0}, 2.0f));
            }
            continue;
        }
        ++kinds[p.kind];
        CityRegion r = g.RegionAt(p.position);
        ASSERT_TRUE(r == CityRegion::Pavement || r == CityRegion::Kerb)
            << p.kind << " at " << p.position.x << ", " << p.position.z;
        // Whatever it stands on, it is not a crossing.
        for (const auto& x : g.crossings) {
            Vector3 f = packages::Polyline::DirectionOfYaw(x.yaw);
            Vector3 d = p.position - x.center;
            // The offset is split into the parts along and across the crossing's own direction, so
            // a turned crossing needs no special case. The sizes are full lengths and are halved:
            // one of 4 by 10 m keeps props out where they are within 3 m along and 6 m across,
            // both at once.
            float along = std::fabs(d.x * f.x + d.z * f.z);
            float across = std::fabs(d.x * f.z - d.z * f.x);
            EXPECT_FALSE(along < x.along * 0.5f + 1 && across < x.across * 0.5f + 1)
                << p.kind << " on a crossing at " << p.position.x << ", " << p.position.z;
        }
        // Nor on a place's kerb that is kept clear.
        for (size_t i = 0; i < c.places.size(); ++i) {
            const auto& place = c.graph.places()[i];
            const auto& road = c.graph.roads()[place.road];
            auto proj = c.graph.RoadLine(place.road).Project(p.position);
            // Props farther out than the footway, plus half a metre, do not stand on this place's
            // street and cannot block its kerb.
            if (proj.distance > road.width() * 0.5f + road.pavement + 0.5f) continue;
            Vector3 onLine = c.graph.PointOnRoad(place.road, proj.along, 0);
            Vector3 right =
                packages::Polyline::RightOf(c.graph.DirectionOnRoad(place.road, proj.along));
            // The sign of the dot product with the road's right-hand direction tells the side;
            // only the side the place is on has to stay clear.
            bool rightSide =
                (p.position.x - onLine.x) * right.x + (p.position.z - onLine.z) * right.z > 0;
            if (rightSide != (place.side == packages::RoadSide::Right)) continue;
            EXPECT_FALSE(proj.along > c.places[i].clearFrom && proj.along < c.places[i].clearTo)
                << p.kind << " on the clear kerb of " << place.name;
        }
    }
    for (const char* k : {"tree", "lamp", "hydrant", "bench", "bin"}) EXPECT_GT(kinds[k], 20) << k;
    EXPECT_GT(gardenTrees, 100);
}

TEST(CityBuilderTest, TreesAndLampsFollowTheirDistrictsSpacing) {
    const BuiltCity& c = GameCity();
    // Harbour and industrial streets have no trees; the suburbs the most.
    std::map<std::string, int> trees;
    // Tree counts are divided by the summed length of the district's roads, so a district with
    // more street is not taken for a greener one.
    std::map<std::string, float> length;
    for (const auto& r : c.graph.roads()) length[c.graph.DistrictOf(r).name] += r.length;
    for (const auto& p : c.geometry.props)
        if (p.kind == "tree" && p.road >= 0)
            ++trees[c.graph.DistrictOf(c.graph.roads()[p.road]).name];
    EXPECT_EQ(trees["harbour"], 0);
    EXPECT_EQ(trees["industry"], 0);
    EXPECT_GT(trees["suburb"] / length["suburb"], trees["centre"] / length["centre"]);
    EXPECT_GT(trees["town"], 100);
}

TEST(CityBuilderTest, EveryJunctionArmHasAZebraAndEveryRoadItsOwnCrossings) {
    const BuiltCity& c = GameCity();
    const CityGeometry& g = c.geometry;
    for (size_t ji = 0; ji < c.graph.junctions().size(); ++ji) {
        const auto& j = c.graph.junctions()[ji];
        // Two arms of the same road make a bend, while two arms of different roads are still a
        // junction and need their crossings.
        bool bend = j.segments.size() == 2 && c.graph.segments()[j.segments[0]].road ==
                                                  c.graph.segments()[j.segments[1]].road;
        if (bend) continue;  // one road turning a corner: nobody crosses there
        for (int si : j.segments) {
            int road = c.graph.segments()[si].road;
            int found = 0;
            for (const auto& x : g.crossings)
                if (x.junction == static_cast<int>(ji) && x.road == road &&
                    FlatDistance(x.center, j.position) <
                        c.graph.JunctionClearance(static_cast<int>(ji), si) + 12)
                    ++found;
            EXPECT_GE(found, 1) << j.name << " arm " << c.graph.roads()[road].name;
        }
    }
    const int market = c.graph.FindRoad("MarketStreet");
    Vector3 at = c.graph.PointOnRoad(market, 880, 0);
    bool midBlock = false;
    // A negative junction marks a crossing that belongs to none, so a zebra at a nearby junction
    // cannot satisfy this.
    for (const auto& x : g.crossings)
        midBlock |= x.junction < 0 && FlatDistance(x.center, at) < 0.5f;
    EXPECT_TRUE(midBlock);
    // People walk there: every crossing is a walkway.
    int crossingWalkways = 0;
    for (const auto& w : g.walkways) crossingWalkways += w.isCrossing;
    EXPECT_EQ(crossingWalkways, static_cast<int>(g.crossings.size()));
}

TEST(CityBuilderTest, WalkwaysAreTheRaisedFootwaysGroupedByBlock) {
    const BuiltCity& c = GameCity();
    int blocks = 0;
    for (const auto& w : c.geometry.walkways) {
        // Crossings are described by a box whose top lies level with the road at y = 0, footways
        // by a triangle mesh at kerb height, so each kind is checked in its own way.
        if (w.isCrossing) {
            EXPECT_NEAR(w.box.center.y + w.box.size.y * 0.5f, 0.0f, 1e-4f) << w.name;
            continue;
        }
        ++blocks;
        ASSERT_FALSE(w.ground.triangles.empty()) << w.name;
        for (const Vector3& v : w.ground.vertices) ASSERT_FLOAT_EQ(v.y, RoadGraph::kKerbHeight);
        // Upper faces, as navigation geometry expects.
        for (size_t t = 0; t < w.ground.triangles.size(); t += 3) {
            const Vector3& a = w.ground.vertices[static_cast<size_t>(w.ground.triangles[t])];
            const Vector3& b = w.ground.vertices[static_cast<size_t>(w.ground.triangles[t + 1])];
            const Vector3& d = w.ground.vertices[static_cast<size_t>(w.ground.triangles[t + 2])];
            // The sign of y depends on the order of the corners: (0,0,0), (0,0,1), (1,0,0) gives
            // +1, and swapping the last two gives -1. Triangles without area give 0 and fail as
            // well.
            ASSERT_GT(Vector3::Cross(b - a, d - a).y, 0.0f);
        }
    }
    // About one footway ring per block of the 6 x 6 grid, and the outside.
    EXPECT_GE(blocks, 36);
    EXPECT_LE(blocks, 80);
}

}  // namespace
