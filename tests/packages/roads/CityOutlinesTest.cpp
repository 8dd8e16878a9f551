#include "packages/roads/CityOutlines.h"

#include <gtest/gtest.h>

#include "support/CityFixture.h"

namespace {

using engine::Vector3;
using packages::CityOutlines;
using packages::CityPaths;
using packages::CityPolygons;
using packages::PlaceLayout;
using packages::RoadGraph;

struct Plan {
    RoadGraph graph;
    std::vector<PlaceLayout> places;
    CityOutlines outlines;
};

Plan Make(const std::string& text) {
    Plan p{RoadGraph::Parse(text, "town.json"), {}, {}};
    p.places = PlaceLayout::MakeAll(p.graph);
    p.outlines = CityOutlines::Build(p.graph, p.places);
    return p;
}

TEST(CityOutlinesTest, RegionsTileTheBoundsWithoutOverlapping) {
    Plan p = Make(testing_support::SmallTownJson());
    const CityOutlines& o = p.outlines;
    std::vector<const CityPaths*> parts = {&o.carriageway, &o.kerbs, &o.pavements, &o.islandGrass,
                                           &o.blocks};
    double sum = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_GT(CityPolygons::Area(*parts[i]), 1.0) << "region " << i << " is empty";
        sum += CityPolygons::Area(*parts[i]);
        for (size_t k = i + 1; k < parts.size(); ++k)
            EXPECT_LT(CityPolygons::Area(CityPolygons::Intersection(*parts[i], *parts[k])), 0.01)
                << "regions " << i << " and " << k << " overlap";
    }
    EXPECT_NEAR(sum, 600.0 * 600.0, 1.0);
}

TEST(CityOutlinesTest, JunctionCornersAreRoundedWithTheirOwnRadius) {
    Plan p = Make(testing_support::SmallTownJson());
    const CityOutlines& o = p.outlines;
    // Cross X: Main is 14 m wide, Cross 7 m. Just inside the corner the
    // rounding fills the angle; near the corner circle's centre it does not.
    const float r = 10, hx = 3.5f, hz = 7.0f;
    EXPECT_TRUE(CityPolygons::Contains(o.carriageway, {hx + 0.6f, 0, hz + 0.6f}));
    EXPECT_FALSE(CityPolygons::Contains(o.carriageway, {hx + r - 1, 0, hz + r - 1}));
    // The kerb stones and then the pavement follow the corner round.
    Vector3 diagonal = Vector3{1, 0, 1}.Normalized();
    Vector3 centre{hx + r, 0, hz + r};
    EXPECT_TRUE(CityPolygons::Contains(o.kerbs, centre - diagonal * (r - 0.12f)));
    EXPECT_TRUE(CityPolygons::Contains(o.pavements, centre - diagonal * (r - 2.0f)));
    EXPECT_TRUE(CityPolygons::Contains(o.blocks, centre - diagonal * (r - 4.5f)));
    // NE is a bend of Top with its own 6 m radius: the inside corner is
    // rounded, the outside follows the road's edge round the disc.
    Vector3 ne{200, 0, 200};
    EXPECT_TRUE(CityPolygons::Contains(o.carriageway, ne + Vector3{-4.0f, 0, -4.0f}));
    EXPECT_FALSE(
        CityPolygons::Contains(o.carriageway, ne + Vector3{-3.5f - 5.5f, 0, -3.5f - 5.5f}));
    EXPECT_FALSE(CityPolygons::Contains(o.carriageway, ne + Vector3{3.3f, 0, 3.3f}));
}

TEST(CityOutlinesTest, RoundaboutsAreARingRoundARaisedIsland) {
    Plan p = Make(testing_support::SmallTownJson());
    const CityOutlines& o = p.outlines;
    Vector3 n{0, 0, 200};
    EXPECT_TRUE(CityPolygons::Contains(o.islandGrass, n));
    EXPECT_TRUE(CityPolygons::Contains(o.kerbs, n + Vector3{11.9f, 0, 0}));
    EXPECT_TRUE(CityPolygons::Contains(o.carriageway, n + Vector3{18, 0, 0}));
    EXPECT_TRUE(CityPolygons::Contains(o.carriageway, n + Vector3{-23.5f, 0, 0}));
    EXPECT_TRUE(CityPolygons::Contains(o.pavements, n + Vector3{-26, 0, 0}));
    EXPECT_TRUE(CityPolygons::Contains(o.blocks, n + Vector3{-30, 0, 10}));
}

TEST(CityOutlinesTest, CornersRoundOffInsideEachJunctionsClearance) {
    Plan p = Make(testing_support::SmallTownJson());
    const RoadGraph& g = p.graph;
    // Beyond the clearance of every arm the kerbs run straight: just outside
    // the road's edges it is kerb stone, not asphalt (roundabouts too).
    for (size_t ji = 0; ji < g.junctions().size(); ++ji)
        for (int si : g.junctions()[ji].segments) {
            const auto& seg = g.segments()[si];
            const auto& road = g.roads()[seg.road];
            float len = seg.centre.length();
            float clear = g.JunctionClearance(static_cast<int>(ji), si);
            if (g.junctions()[ji].segments.size() == 2 &&
                g.segments()[g.junctions()[ji].segments[0]].road ==
                    g.segments()[g.junctions()[ji].segments[1]].road)
                continue;  // a bend: no corners to round
            for (float d = clear; d < clear + 20; d += 1) {
                float at = seg.from == static_cast<int>(ji) ? d : len - d;
                for (float side : {-1.0f, 1.0f})
                    EXPECT_TRUE(CityPolygons::Contains(
                        p.outlines.kerbs,
                        seg.centre.OffsetPointAt(at, side * (road.width() * 0.5f + 0.12f))))
                        << g.junctions()[ji].name << " towards " << road.name << " at " << d
                        << " m";
            }
        }
}

TEST(CityOutlinesTest, LotsCutThroughThePavementToTheRoad) {
    Plan p = Make(testing_support::SmallTownJson());
    const CityOutlines& o = p.outlines;
    const PlaceLayout& lot = p.places[static_cast<size_t>(p.graph.FindPlace("Lot"))];
    ASSERT_GE(lot.asphalt.size(), 2u);
    // The middle of each outline is asphalt, joined to the road.
    for (const auto& outline : lot.asphalt) {
        Vector3 c;
        for (const Vector3& v : outline) c += v * 0.25f;
        EXPECT_TRUE(CityPolygons::Contains(o.carriageway, c));
    }
    auto pieces = CityPolygons::Pieces(o.carriageway);
    EXPECT_EQ(pieces.size(), 1u) << "the lot, the roads and the ring are one surface";
}

TEST(CityOutlinesTest, TheCityIsOneCarriageway) {
    RoadGraph g = RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json");
    auto places = PlaceLayout::MakeAll(g);
    CityOutlines o = CityOutlines::Build(g, places);
    auto pieces = CityPolygons::Pieces(o.carriageway);
    EXPECT_EQ(pieces.size(), 1u);
    // Every junction's middle is asphalt, except roundabouts' islands.
    for (const auto& j : g.junctions())
        EXPECT_EQ(CityPolygons::Contains(o.carriageway, j.position), !j.IsRoundabout()) << j.name;
}

}  // namespace
