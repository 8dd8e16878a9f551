/*
 * Tests the trees, lamps, benches and other props set along the small town's roads. Dress packs
 * the shared town's data into a context and runs the placement, so the first two tests differ only
 * in the boxes to be kept clear. They check spacing, junction corners, the stop's kerb and the
 * ground under each prop. The last test needs no town: it makes single props by hand and compares
 * their colliders with their meshes.
 */
#include "packages/roads/StreetDressing.h"

#include <gtest/gtest.h>

#include "packages/roads/CityBuildings.h"
#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityProp;
using packages::CityRegion;
using packages::StreetDressing;
using testing_support::FlatDistance;
using testing_support::SmallTown;

std::vector<CityProp> Dress(const std::vector<packages::CityBox>& keepClear) {
    const auto& town = SmallTown();
    StreetDressing::Context cx;
    cx.graph = &town.graph;
    cx.places = &town.places;
    cx.crossings = &town.geometry.crossings;
    // The context holds addresses and its callback captures by reference, which works because
    // Place finishes before Dress returns.
    cx.keepClear = &keepClear;
    cx.regionAt = [&](const Vector3& p) { return town.geometry.RegionAt(p); };
    return StreetDressing::Place(cx);
}

TEST(StreetDressingTest, EachDistrictItsOwnSpacingAndNothingInJunctionCorners) {
    const auto& town = SmallTown();
    const auto& g = town.graph;
    auto props = Dress({});
    // Looking up a missing key in these maps adds a zero, so a kind that was never placed reads as
    // 0 below. A misspelt road name would read as 0 as well.
    std::map<std::string, std::map<std::string, int>> byRoad;
    for (const CityProp& p : props) {
        ++byRoad[g.roads()[p.road].name][p.kind];
        for (size_t ji = 0; ji < g.junctions().size(); ++ji) {
            const auto& j = g.junctions()[ji];
            if (j.segments.size() == 2 &&
                g.segments()[j.segments[0]].road == g.segments()[j.segments[1]].road)
                continue;  // a bend
            for (int s : j.segments) {
                // Clearance differs from arm to arm of a junction, so a prop is measured only
                // against the arms of its own road.
                if (g.segments()[s].road != p.road) continue;
                EXPECT_GT(FlatDistance(p.position, j.position),
                          g.JunctionClearance(static_cast<int>(ji), s))
                    << p.kind << " in the corners of " << j.name;
            }
        }
    }
    // Back's industrial district has no trees and no benches; the town streets have both.
    EXPECT_EQ(byRoad["Back"]["tree"], 0);
    EXPECT_EQ(byRoad["Back"]["bench"], 0);
    EXPECT_GT(byRoad["Back"]["lamp"], 4);
    EXPECT_GT(byRoad["Cross"]["tree"], 6);
    EXPECT_GT(byRoad["Cross"]["bench"], 1);
    // Lamps 25 m apart along Cross, 40 m along Back: more per metre on Cross.
    float cross = g.roads()[g.FindRoad("Cross")].length,
          back = g.roads()[g.FindRoad("Back")].length;
    // Divided by length because raw counts mislead: 10 lamps on 400 m are more than 8 on 200 m,
    // yet only 0.025 per metre against 0.04.
    EXPECT_GT(byRoad["Cross"]["lamp"] / cross, byRoad["Back"]["lamp"] / back);
}

TEST(StreetDressingTest, PlacesKerbsAndFurnitureAreKeptClear) {
    const auto& town = SmallTown();
    const auto& g = town.graph;
    const auto& stop = town.places[static_cast<size_t>(g.FindPlace("Stop"))];
    // A stall somewhere on Cross's west pavement, where a lamp would stand.
    const packages::CityBox stall{{-5.5f, 1, -60}, {2, 2, 6}, 0};
    auto props = Dress({stall});
    int cross = g.FindRoad("Cross");
    for (const CityProp& p : props) {
        // Tests the collider rather than the position, so a prop's width counts: a bench is 1.8
        // wide, though its position is a single point.
        EXPECT_FALSE(packages::CityBuildings::Overlap(StreetDressing::Collider(p), stall, 0.4f));
        // Only the right side of Cross has the stop's kerb; props across the road may stand level
        // with it.
        if (p.road != cross || p.side != packages::RoadSide::Right) continue;
        float at = g.RoadLine(cross).Project(p.position).along;
        EXPECT_FALSE(at > stop.clearFrom && at < stop.clearTo) << p.kind << " at the stop's kerb";
    }
    // A separate loop, since the one above skips most of its checks for props on other roads or on
    // the other side.
    for (const CityProp& p : props) {
        CityRegion r = town.geometry.RegionAt(p.position);
        EXPECT_TRUE(r == CityRegion::Pavement || r == CityRegion::Kerb) << p.kind;
    }
}

TEST(StreetDressingTest, CollidersStandOnThePavementAtEachPropsSize) {
    struct Case {
        const char* kind;
        float width, height;
    };
    for (const Case& c : std::vector<Case>{{"tree", 0.4f, 5.5f},
                                           {"lamp", 0.25f, 6},
                                           {"bench", 1.8f, 0.9f},
                                           {"bin", 0.55f, 1},
                                           {"hydrant", 0.35f, 0.75f}}) {
        CityProp p;
        p.kind = c.kind;
        p.position = {3, packages::RoadGraph::kKerbHeight, 4};
        p.yaw = 90;
        auto box = StreetDressing::Collider(p);
        EXPECT_FLOAT_EQ(box.size.x, c.width) << c.kind;
        EXPECT_FLOAT_EQ(box.size.y, c.height) << c.kind;
        // The prop's position is its foot, so the box centre has to sit half a height above it: a
        // lamp 6 tall is centred 3 above the pavement.
        EXPECT_NEAR(box.center.y - box.size.y * 0.5f, packages::RoadGraph::kKerbHeight, 1e-5f)
            << c.kind;
        EXPECT_FLOAT_EQ(box.yaw, 90) << c.kind;
        packages::CityMeshWriter w("prop");
        StreetDressing::AddLook(w, p, 7);
        auto mesh = w.Finish();
        // Stops the test here if nothing was drawn, because the lines below read the mesh's
        // bounds.
        ASSERT_FALSE(mesh.empty()) << c.kind;
        EXPECT_GE(mesh.mesh->boundsMin().y, packages::RoadGraph::kKerbHeight - 1e-4f) << c.kind;
        // The allowance is a share of the height plus a fixed part, so small props aren't held too
        // tightly: about 2.1 for a tree of 5.5, and 0.55 for a bin of 1.
        EXPECT_NEAR(mesh.mesh->boundsMax().y - packages::RoadGraph::kKerbHeight, c.height,
                    c.height * 0.35f + 0.2f)
            << c.kind << ": its collider is about its size";
    }
}

}  // namespace
