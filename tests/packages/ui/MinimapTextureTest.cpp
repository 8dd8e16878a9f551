/*
 * Draws the test city's minimap and checks its size, its colours at known places, and the drawing,
 * replacing and clearing of a route. World points go through the map's own conversion to a pixel,
 * whose colour is then read from the texture's bytes, so conversion and drawing are tested
 * together.
 */
#include "packages/ui/MinimapTexture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "packages/roads/RoutePlanner.h"
#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::MinimapTexture;

// Reads the colour under a world point. Pixels lie row by row at four bytes each, so in a map 1000
// wide pixel (3, 2) starts at byte (2 * 1000 + 3) * 4 = 8012. The point must lie inside the map,
// short of its far edges.
MinimapTexture::Rgba At(const MinimapTexture& map, const Vector3& world) {
    engine::Vector2 p = map.PixelOf(world);
    int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const auto& px = map.texture()->pixels();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(map.texture()->width()) +
                static_cast<size_t>(x)) *
               4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

bool Same(MinimapTexture::Rgba a, MinimapTexture::Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

int Count(const MinimapTexture& map, MinimapTexture::Rgba c) {
    const auto& px = map.texture()->pixels();
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        n += Same({px[i], px[i + 1], px[i + 2], px[i + 3]}, c) ? 1 : 0;
    return n;
}

TEST(MinimapTextureTest, RoadsInLightGreyOnDarkGroundAndPlacesAsDots) {
    packages::LaneGraph city = testcity::City();
    MinimapTexture map(city, 2.0f);
    // 2 km square at 2 m a pixel, south row first.
    EXPECT_EQ(map.texture()->width(), 1000);
    EXPECT_EQ(map.texture()->height(), 1000);
    EXPECT_EQ(map.PixelOf({-1000, 0, -1000}).x, 0.0f);
    // The far edge maps to 1000, one past the last row, 999: the conversion does not clamp.
    EXPECT_EQ(map.PixelOf({0, 0, 1000}).y, 1000.0f);
    EXPECT_TRUE(Same(At(map, {-625, 0, 0}), MinimapTexture::kRoad));       // HighStreet
    EXPECT_TRUE(Same(At(map, {-125, 0, -125}), MinimapTexture::kGround));  // inside a block
    EXPECT_TRUE(Same(At(map, {0, 0, 0}), MinimapTexture::kGround));        // the island
    EXPECT_TRUE(Same(At(map, {0, 0, 24}), MinimapTexture::kRoad));         // its ring
    // A stop's dot beside the road, in the stop's colour (not road, not ground).
    const auto& roads = city.roads();
    const auto& place = roads.places()[roads.FindPlace("KingsGate")];
    const auto& road = roads.roads()[place.road];
    // Half the road's width plus the pavement puts the dot at the outer edge of the pavement,
    // clear of the carriageway.
    Vector3 dot = roads.PointOnRoad(place.road, place.at, road.width() * 0.5f + road.pavement);
    auto c = At(map, dot);
    EXPECT_FALSE(Same(c, MinimapTexture::kRoad));
    EXPECT_FALSE(Same(c, MinimapTexture::kGround));
    EXPECT_FALSE(map.hasRoute());
}

TEST(MinimapTextureTest, ANewRouteReplacesTheOldOneAndTheRoadsComeBack) {
    packages::LaneGraph city = testcity::City();
    packages::RoutePlanner planner(city);
    MinimapTexture map(city, 2.0f);
    packages::Route west = planner.Between("KingsGate/park", "FuelWest/pump1");
    packages::Route north = planner.Between("BusTerminal/bay1", "KingsPark");
    ASSERT_TRUE(west.found && north.found);
    // Taken before drawing, as a higher version is the sign that the pixels have changed.
    uint64_t version = map.texture()->version();
    map.DrawRoute(west.line);
    EXPECT_GT(map.texture()->version(), version);
    EXPECT_TRUE(map.hasRoute());
    // HighStreet west of the roundabout is on the first route only.
    Vector3 high{-300, 0, 1.75f};
    EXPECT_TRUE(Same(At(map, high), MinimapTexture::kRoute));
    int first = Count(map, MinimapTexture::kRoute);
    EXPECT_GT(first, 800);
    map.DrawRoute(north.line);
    // Where the old route ran, the road colour must return, not the ground's.
    EXPECT_TRUE(Same(At(map, high), MinimapTexture::kRoad));
    EXPECT_TRUE(Same(At(map, north.line.PointAt(north.length * 0.5f)), MinimapTexture::kRoute));
    map.ClearRoute();
    // Counts over the whole map, so a leftover pixel anywhere fails.
    EXPECT_EQ(Count(map, MinimapTexture::kRoute), 0);
    EXPECT_FALSE(map.hasRoute());
}

}  // namespace
