/*
 * Tests where buildings are put, in two steps. The first pins down CityBuildings::Overlap with
 * small hand-made boxes; the second runs Place on the small town's blocks with one box kept clear
 * and uses Overlap, polygon areas and distances to the roads to judge the result. The outlines are
 * built first, because Place needs their blocks.
 */
#include "packages/roads/CityBuildings.h"

#include <gtest/gtest.h>

#include "packages/roads/CityOutlines.h"
#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityBox;
using packages::CityBuildings;
using packages::CityOutlines;
using packages::CityPaths;
using packages::CityPolygons;
using testing_support::SmallTown;

TEST(CityBuildingsTest, OverlapSeenFromAbove) {
    struct Case {
        const char* what;
        CityBox a, b;
        float margin;
        bool overlap;
    };
    const CityBox unit{{0, 5, 0}, {10, 10, 10}, 0};
    // The margin widens the test: boxes with centres 11 m apart leave a 1 m gap, which a margin of
    // 1.5 closes. For the diamonds, the distance from their centre to the unit's corner at (5, 5)
    // decides: from 12.5 it is about 10.6 m, from 8 about 4.2 m, against the 5 m from a diamond's
    // centre to its side.
    const std::vector<Case> cases = {
        {"the same", unit, unit, 0, true},
        {"side by side, touching", unit, {{10, 5, 0}, {10, 10, 10}, 0}, 0, false},
        {"a hair into each other", unit, {{9.9f, 5, 0}, {10, 10, 10}, 0}, 0, true},
        {"apart", unit, {{20, 5, 0}, {10, 10, 10}, 0}, 0, false},
        {"apart but within the margin", unit, {{11, 5, 0}, {10, 10, 10}, 0}, 1.5f, true},
        {"a diamond clear of the corner", unit, {{12.5f, 5, 12.5f}, {10, 10, 10}, 45}, 0, false},
        {"a diamond into the corner", unit, {{8, 5, 8}, {10, 10, 10}, 45}, 0, true},
        {"one on top of the other counts", unit, {{2, 30, 2}, {2, 2, 2}, 0}, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CityBuildings::Overlap(c.a, c.b, c.margin), c.overlap) << c.what;
        // The answer must not depend on which box comes first.
        EXPECT_EQ(CityBuildings::Overlap(c.b, c.a, c.margin), c.overlap) << c.what << " (swapped)";
    }
}

TEST(CityBuildingsTest, RowsFaceTheirStreetsInsideTheBlocksAndClearOfWhatIsKeptClear) {
    const auto& town = SmallTown();
    CityOutlines plan = CityOutlines::Build(town.graph, town.places);
    // Something a place stands in the middle of a street front.
    const CityBox kept{{-60, 1, 40}, {30, 2, 20}, 0};
    auto all = CityBuildings::Place(town.graph, plan.blocks, {kept});
    ASSERT_GT(all.size(), 20u);
    std::map<std::string, int> styles;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& b = all[i];
        ++styles[b.style];
        auto fp = b.box.Footprint();
        CityPaths outline = CityPolygons::Polygon({fp.begin(), fp.end()});
        EXPECT_LT(CityPolygons::Area(CityPolygons::Difference(outline, plan.blocks)), 0.01)
            << "building " << i << " reaches off its block";
        EXPECT_FALSE(CityBuildings::Overlap(b.box, kept, 1.0f)) << "building " << i;
        EXPECT_NEAR(b.box.center.y - b.box.size.y * 0.5f, packages::RoadGraph::kKerbHeight, 1e-4f);
        // Its front (its own +z) looks at the road it faces: a pavement and
        // a setback away, or one or two rows of 30 m further back.
        Vector3 front =
            b.box.center + packages::Polyline::DirectionOfYaw(b.box.yaw) * (b.box.size.z * 0.5f);
        const auto& road = town.graph.roads()[b.road];
        float toRoad = town.graph.RoadLine(b.road).Project(front).distance;
        // A front nearer to the road than the centre means the building does not turn its back on
        // it.
        EXPECT_LT(toRoad, town.graph.RoadLine(b.road).Project(b.box.center).distance);
        float behindPavement = toRoad - road.width() * 0.5f - road.pavement;
        // Whole steps of 30 m give the row and the rest is the setback: 34 m behind the pavement
        // is row 1 with 4 m left, while 25 m is row 0 with 25 left and fails.
        int row = static_cast<int>(behindPavement / 30);
        EXPECT_GE(behindPavement, 0) << "building " << i;
        EXPECT_LT(behindPavement - static_cast<float>(row) * 30, 8)
            << "building " << i << " off its row";
        EXPECT_LT(row, b.style == "town" ? 3 : 2) << "building " << i;
    }
    // Each street's district decides the look.
    EXPECT_GT(styles["offices"], 0);
    EXPECT_GT(styles["industry"], 0);
    EXPECT_GT(styles["town"], 0);
    for (const auto& b : all) {
        if (b.style != "offices") continue;
        EXPECT_EQ(town.graph.roads()[b.road].name, "Main");
        EXPECT_GE(b.box.size.y, 20.0f * 0.8f);  // the district's least, back rows a fifth lower
    }
}

}  // namespace
