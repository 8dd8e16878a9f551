/*
 * Checks the layouts computed for the places of the real city file: the named slots, the driving
 * lines inside each lot, and the stretch of road each place takes up. MakeAll turns the graph's
 * places into layouts, and the tests measure these against the same graph. A join is either to a
 * road lane, found by road, lane and distance along, or to another lane of the same lot, found by
 * index and distance. Editing the city file can therefore fail these tests with no change in code.
 */
#include "packages/roads/PlaceLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using packages::LaneJoin;
using packages::PlaceLayout;
using packages::RoadGraph;

RoadGraph City() {
    return RoadGraph::Load(std::string(KERBSIDE_ASSET_DIR) + "/city/City.json");
}

// Height is left out because a slot may stand at kerb height while the lane it is reached from
// lies on the road.
float Flat(const engine::Vector3& a, const engine::Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Valid only for a join of kind RoadLane, as the join's road number is used as an index unchecked.
engine::Vector3 LanePoint(const RoadGraph& g, const LaneJoin& j) {
    const auto& road = g.roads()[j.road];
    return g.PointOnRoad(j.road, j.at, road.LaneOffset(j.forward, j.lane));
}

TEST(PlaceLayoutTest, EveryKindHasTheSlotsLevelsAskFor) {
    RoadGraph g = City();
    // For numbered slots mostly the first and a high number are listed, to show the row is long
    // enough. A kind in the city file that has no entry here makes at() throw, so a new kind needs
    // a line in this table.
    std::map<std::string, std::vector<std::string>> wanted = {
        {"stop", {"park", "kerb", "wait1", "wait8"}},
        {"terminal", {"park", "kerb", "bay1", "bay3", "kerb3"}},
        {"fuel", {"entry", "pump1", "pump2"}},
        {"garage", {"entry", "front", "door", "inside", "exit"}},
        {"carpark", {"entry", "gate", "bay1", "bay12"}},
        {"checkpost", {"stop", "barrier", "boom", "booth", "after"}},
        {"checkpoint", {"gate"}},
        {"market", {"park", "kerb", "load", "stall1"}},
        {"warehouse", {"entry", "dock", "door"}},
        {"racestart", {"grid1", "grid3"}},
    };
    for (const PlaceLayout& p : PlaceLayout::MakeAll(g)) {
        for (const std::string& slot : wanted.at(p.kind))
            EXPECT_NE(p.Slot(slot), nullptr) << p.name << " has no " << slot;
    }
    // The number of bays can differ from one car park to another: this one has exactly 16, where
    // the table asks for 12.
    const PlaceLayout harbour = PlaceLayout::Make(g, g.places()[g.FindPlace("ParkingHarbour")]);
    EXPECT_NE(harbour.Slot("bay16"), nullptr);
    EXPECT_EQ(harbour.Slot("bay17"), nullptr);
}

TEST(PlaceLayoutTest, DrivingLinesJoinTheLanesTheyNameAndReachTheirSlots) {
    RoadGraph g = City();
    for (const PlaceLayout& p : PlaceLayout::MakeAll(g)) {
        for (size_t i = 0; i < p.lotLanes.size(); ++i) {
            const auto& lane = p.lotLanes[i];
            const auto& pts = lane.line.points();
            ASSERT_GE(pts.size(), 2u) << p.name;
            if (lane.from.kind == LaneJoin::Kind::RoadLane) {
                EXPECT_LT(Flat(pts.front(), LanePoint(g, lane.from)), 0.05f) << p.name << i;
            }
            // The lane branches off another lane of the same place, so its start is measured
            // against that lane's line, with a looser tolerance than on roads.
            if (lane.from.kind == LaneJoin::Kind::LotLane) {
                const auto& parent = p.lotLanes[lane.from.lotLane].line;
                EXPECT_LT(Flat(pts.front(), parent.PointAt(lane.from.at)), 0.5f) << p.name << i;
            }
            if (lane.to.kind == LaneJoin::Kind::RoadLane) {
                EXPECT_LT(Flat(pts.back(), LanePoint(g, lane.to)), 0.05f) << p.name << i;
            }
        }
        // The reach tells where a vehicle leaves its lane for the slot. Slots with any other kind
        // of reach are passed over.
        for (const auto& slot : p.slots) {
            const auto& r = slot.reach;
            if (r.kind == LaneJoin::Kind::RoadLane) {
                EXPECT_GE(r.at, 0) << p.name << "/" << slot.name;
                EXPECT_LE(r.at, g.roads()[r.road].length) << p.name << "/" << slot.name;
                EXPECT_LT(Flat(slot.pose.position, LanePoint(g, r)), 1.0f)
                    << p.name << "/" << slot.name;
            } else if (r.kind == LaneJoin::Kind::LotLane) {
                const auto& line = p.lotLanes[r.lotLane].line;
                EXPECT_LT(Flat(slot.pose.position, line.PointAt(r.at)), 0.5f)
                    << p.name << "/" << slot.name;
            }
        }
    }
}

TEST(PlaceLayoutTest, PlacesKeepClearOfJunctionsAndEachOther) {
    RoadGraph g = City();
    // The loops below use one index for both the layouts and the graph's places, so MakeAll has to
    // keep the order of places().
    auto all = PlaceLayout::MakeAll(g);
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& road = g.roads()[g.places()[i].road];
        // Nothing of a place reaches into a junction of its road.
        for (int si : road.segments)
            for (int j : {g.segments()[si].from, g.segments()[si].to}) {
                // The junction is turned into a distance along the road, the same measure as
                // clearFrom and clearTo. With a place clear from 100 to 140, a junction at 80
                // fails, since 80 lies between 75 and 165, while one at 70 passes.
                float junctionAt =
                    g.RoadLine(g.places()[i].road).Project(g.junctions()[j].position).along;
                bool inside =
                    junctionAt > all[i].clearFrom - 25 && junctionAt < all[i].clearTo + 25;
                EXPECT_FALSE(inside)
                    << all[i].name << " reaches junction " << g.junctions()[j].name;
            }
        for (size_t k = i + 1; k < all.size(); ++k) {
            if (g.places()[i].road != g.places()[k].road) continue;
            if (g.places()[i].side != g.places()[k].side) continue;
            // Stretches that merely touch do not overlap: with 100 to 140 and 140 to 180, 140 <
            // 140 is false.
            bool overlap = all[i].clearFrom < all[k].clearTo && all[k].clearFrom < all[i].clearTo;
            EXPECT_FALSE(overlap) << all[i].name << " and " << all[k].name;
        }
    }
}

}  // namespace

namespace {

TEST(PlaceLayoutTest, FindsPlacesAndSlotsByNameAndSaysWhatIsMissing) {
    RoadGraph g = City();
    auto all = PlaceLayout::MakeAll(g);
    std::string error;
    const packages::PlaceSlot* pump = PlaceLayout::Find(all, "FuelEast/pump2", &error);
    ASSERT_NE(pump, nullptr) << error;
    EXPECT_EQ(pump->name, "pump2");
    // Without a slot name the lookup gives the "park" slot.
    const packages::PlaceSlot* stop = PlaceLayout::Find(all, "MarketNorth", &error);
    ASSERT_NE(stop, nullptr) << error;
    EXPECT_EQ(stop->name, "park");
    // Waiting spots stand on the pavement, the park pose on the road.
    EXPECT_FLOAT_EQ(PlaceLayout::Find(all, "MarketNorth/wait1")->pose.position.y,
                    RoadGraph::kKerbHeight);
    EXPECT_FLOAT_EQ(stop->pose.position.y, 0.0f);
    EXPECT_EQ(PlaceLayout::Find(all, "FuelEast/pump9", &error), nullptr);
    EXPECT_EQ(error, "place 'FuelEast' has no slot 'pump9'");
    EXPECT_EQ(PlaceLayout::Find(all, "Atlantis", &error), nullptr);
    EXPECT_EQ(error, "no place named 'Atlantis'");
}

}  // namespace
