/*
 * Checks how a road graph is read from JSON: junctions, roads split into segments, lane positions,
 * places, and the errors for bad data. Most tests parse the small map below, whose numbers can be
 * worked out by hand; the last one loads the real city file and asks only for minimum sizes and
 * counts. The bad-data test edits the small map's text one piece at a time, so the map's exact
 * spelling and spacing matter to it.
 */
#include "packages/roads/RoadGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using packages::RoadGraph;
using packages::RoadGraphError;

// Main runs from W through M to E, so M splits it into two segments, and the bare point [100, 10]
// only bends the second. North branches off at M. Stop1, at 300, lies on Main's second segment.
const char* kSmall = R"({
  "bounds": [[-300, -300], [300, 300]],
  "districts": {"town": {}},
  "junctions": {"W": [-200, 0], "M": [0, 0], "E": [200, 0], "N": {"at": [0, 200], "roundabout": 20}},
  "roads": [
    {"name": "Main", "lanes": [2, 1], "path": ["W", "M", [100, 10], "E"]},
    {"name": "North", "path": ["M", "N"], "crossings": [100]}
  ],
  "places": [{"name": "Stop1", "kind": "stop", "road": "Main", "at": 300, "side": "left"}]
})";

TEST(RoadGraphTest, ReadsJunctionsChainsAndPlaces) {
    RoadGraph g = RoadGraph::Parse(kSmall, "small.json");
    ASSERT_EQ(g.junctions().size(), 4u);
    ASSERT_EQ(g.roads().size(), 2u);
    ASSERT_EQ(g.segments().size(), 3u);
    const auto& main = g.roads()[g.FindRoad("Main")];
    EXPECT_EQ(main.segments.size(), 2u);
    // Main has two lanes forward and one back, each 3.5 m wide, 10.5 m in all.
    EXPECT_FLOAT_EQ(main.width(), 3 * 3.5f);
    // The bend makes the second segment longer than the straight 200 m.
    EXPECT_GT(main.length, 400.0f);
    EXPECT_NEAR(g.segments()[main.segments[1]].startAt, 200.0f, 1e-3f);
    EXPECT_TRUE(g.junctions()[g.FindJunction("N")].IsRoundabout());
    // The 20 given for the roundabout in the map is twice the island's radius.
    EXPECT_FLOAT_EQ(g.junctions()[g.FindJunction("N")].islandRadius, 10.0f);
    // M is reached by three segments.
    EXPECT_EQ(g.junctions()[g.FindJunction("M")].segments.size(), 3u);
    // A place on the left is served by the lanes running against the road's own direction.
    EXPECT_FALSE(g.places()[0].ServedForward());
    EXPECT_EQ(g.FindPlace("Nowhere"), -1);
}

TEST(RoadGraphTest, LanesKeepRightOfTheirDirection) {
    RoadGraph g = RoadGraph::Parse(kSmall, "small.json");
    const auto& main = g.roads()[g.FindRoad("Main")];  // two lanes east, one west
    // Looking east, right is south (negative z): forward lanes lie at z < 0.
    engine::Vector3 kerbEast = g.PointOnRoad(0, 100, main.LaneOffset(true, 1));
    // Lane 0 is the innermost of its direction, and higher numbers lie nearer the kerb.
    engine::Vector3 innerEast = g.PointOnRoad(0, 100, main.LaneOffset(true, 0));
    engine::Vector3 west = g.PointOnRoad(0, 100, main.LaneOffset(false, 0));
    EXPECT_LT(kerbEast.z, innerEast.z);
    EXPECT_LT(innerEast.z, west.z);
    // Lanes fill the road from kerb to kerb.
    EXPECT_NEAR(main.LaneOffset(true, 1) + 1.75f, main.width() * 0.5f, 1e-4f);
    // Offsets are positive to the right of the road's direction. Half of 10.5 m is 5.25, so the
    // two outer lane centres lie at 3.5 and -3.5, each half a lane (1.75) from its kerb.
    EXPECT_NEAR(main.LaneOffset(false, 0) - 1.75f, -main.width() * 0.5f, 1e-4f);
}

TEST(RoadGraphTest, RefusesBadDataNamingFileAndField) {
    struct Case {
        const char* what;
        std::string from, to, message;
    };
    // Each row swaps one piece of the map for a bad one and gives a part of the expected message.
    // The number 1e400 is too large for a double, so the JSON itself is refused and the message
    // has no field to name.
    std::vector<Case> cases = {
        {"unknown junction", R"("path": ["M", "N"])", R"("path": ["M", "Q"])",
         "roads[1] (North).path[1]: no junction named 'Q'"},
        {"unknown field", R"("crossings": [100])", R"("crosings": [100])",
         "roads[1] (North): unknown field 'crosings'"},
        {"place off its road", R"("at": 300)", R"("at": 900)",
         "places[0] (Stop1).at: must lie within the road"},
        {"number out of range", R"("at": 300)", R"("at": 1e400)", "small.json: not valid JSON"},
        {"no lane on that side", R"("lanes": [2, 1])", R"("lanes": [2, 0])",
         "places[0] (Stop1).side: no lane"},
        {"unknown kind", R"("kind": "stop")", R"("kind": "spaceport")",
         "places[0] (Stop1).kind: unknown kind"},
        {"lane count", R"("lanes": [2, 1])", R"("lanes": [0, 0])", "roads[0] (Main).lanes"},
    };
    for (const Case& c : cases) {
        std::string text = kSmall;
        size_t at = text.find(c.from);
        // Without this check, a change to the map's text would leave a row with nothing to
        // replace.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        try {
            RoadGraph::Parse(text, "small.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const RoadGraphError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
            // Searching backwards from position 0 can match only at the very start, so the file
            // name has to come first in the message.
            EXPECT_EQ(std::string(e.what()).rfind("small.json", 0), 0u) << e.what();
        }
    }
}

TEST(RoadGraphTest, TheCityFileHoldsWhatTheLevelsNeed) {
    RoadGraph g = RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json");
    EXPECT_GE(g.boundsMax().x - g.boundsMin().x, 1500.0f);
    EXPECT_GE(g.boundsMax().z - g.boundsMin().z, 1500.0f);
    EXPECT_GE(g.junctions().size(), 40u);
    bool twoLane = false, fourLane = false, roundabout = false;
    for (const auto& r : g.roads()) {
        // Both directions are added up, so a one-way road with two lanes counts as well.
        twoLane |= r.lanesForward + r.lanesBackward == 2;
        fourLane |= r.lanesForward + r.lanesBackward == 4;
    }
    for (const auto& j : g.junctions()) roundabout |= j.IsRoundabout();
    EXPECT_TRUE(twoLane && fourLane && roundabout);
    std::map<std::string, int> kinds;
    std::set<int> stopSides;
    for (const auto& p : g.places()) {
        ++kinds[p.kind];
        // A set keeps each side once, so a size of two means there are stops on both sides of
        // roads.
        if (p.kind == "stop") stopSides.insert(static_cast<int>(p.side));
    }
    EXPECT_GE(kinds["stop"], 16);
    EXPECT_EQ(stopSides.size(), 2u);
    for (const char* k : {"terminal", "fuel", "garage", "carpark", "checkpost", "checkpoint",
                          "market", "warehouse", "racestart"})
        EXPECT_GE(kinds[k], 1) << k;
}

}  // namespace
