/*
 * Builds lane graphs from two ready-made test towns and one small inline road file, then checks
 * their geometry, connections, limits and problem reports against the road graph they came from.
 * The tests mostly walk the edge list, filter it by kind and compare each edge with its road,
 * segment, junction or place. Connectors are traced back through their start node to the road lane
 * feeding them, which is how a move gets both its ends. Each test makes its own graph and keeps it
 * in a local, because the edge pointers and references used along the way point into it. Many also
 * count what they saw, so a filter that matches nothing cannot pass unnoticed.
 */
#include "packages/roads/LaneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::LaneEdge;
using packages::LaneGraph;
using packages::LaneKind;
using packages::PlaceLayout;
using packages::Polyline;
using packages::RoadGraph;

// Heading change along a line, degrees, positive turning right.
float Turned(const Polyline& line) {
    // Only the headings at the two ends count, so an S-shaped line that finishes on its starting
    // heading gives about zero however much it bends between.
    return Polyline::TurnBetween(line.DirectionAt(0), line.DirectionAt(line.length()));
}

// The road lane a connector leaves from: the road edge arriving at its start.
const LaneEdge* Arriving(const LaneGraph& g, const LaneEdge& e) {
    // Other kinds of edge can end at the same node, hence the filter. The result points into the
    // graph's own edge list and must not outlive it. It is null when no road lane arrives, so
    // callers assert on it before use.
    for (int id : g.nodes()[e.from].in)
        if (g.edges()[id].kind == LaneKind::Road) return &g.edges()[id];
    return nullptr;
}

TEST(LaneGraphTest, LanesLieRightOfTheCentreLineAndEndAtTheStopLines) {
    for (const LaneGraph& g : {testcity::SquareTown(), testcity::City()}) {
        const RoadGraph& roads = g.roads();
        // (segment, forward, lane) -> the range of the centre line its edges cover.
        std::map<std::tuple<int, bool, int>, std::pair<float, float>> covered;
        for (const LaneEdge& e : g.edges()) {
            if (e.kind != LaneKind::Road) continue;
            const auto& seg = roads.segments()[e.segment];
            const auto& road = roads.roads()[e.road];
            for (const Vector3& p : e.line.points()) {
                // Projecting each point onto the segment's centre line splits it into a distance
                // along the line and, below, a sideways offset.
                auto pr = seg.centre.Project(p);
                Vector3 c = seg.centre.PointAt(pr.along);
                // The sign is relative to the centre line's own direction, not the lane's: right
                // of it is positive. A backward lane of a two-way road therefore comes out
                // negative and is negated before the check for being right of the middle.
                float offset =
                    Vector3::Dot(p - c, Polyline::RightOf(seg.centre.DirectionAt(pr.along)));
                EXPECT_NEAR(offset, road.LaneOffset(e.forward, e.lane), 0.05f) << road.name;
                // Seen along its own direction, a lane of a two-way road is right of the middle.
                if (!road.OneWay()) {
                    EXPECT_GT(e.forward ? offset : -offset, 0.0f);
                }
                auto key = std::make_tuple(e.segment, e.forward, e.lane);
                // The first point seen starts the range at zero width and later points widen it. A
                // lane cut into several edges ends up with one range, whatever order the edges
                // come in.
                auto it = covered.try_emplace(key, pr.along, pr.along).first;
                it->second.first = std::min(it->second.first, pr.along);
                it->second.second = std::max(it->second.second, pr.along);
            }
        }
        ASSERT_FALSE(covered.empty());
        for (const auto& [key, range] : covered) {
            auto [s, forward, lane] = key;
            const auto& seg = roads.segments()[s];
            float len = seg.centre.length();
            // Lanes end at each junction's stop line, measured from its middle.
            float atFrom = roads.JunctionClearance(seg.from, s);
            // Distances run from the segment's start for both directions of travel, so the far
            // clearance is taken off the length. With a length of 200 and clearances of 10 and 12,
            // the range should be 10 to 188, for backward lanes too.
            float atTo = len - roads.JunctionClearance(seg.to, s);
            EXPECT_NEAR(range.first, atFrom, 0.3f) << roads.roads()[seg.road].name << " " << s;
            EXPECT_NEAR(range.second, atTo, 0.3f) << roads.roads()[seg.road].name << " " << s;
        }
    }
}

TEST(LaneGraphTest, TurnsFollowTheLaneRules) {
    // Square town's middle junction: Avenue (two lanes each way, forward
    // north) crosses Cross (one lane each way, forward east).
    LaneGraph g = testcity::SquareTown();
    const RoadGraph& roads = g.roads();
    int m = roads.FindJunction("M");
    using Move = std::tuple<std::string, bool, int, std::string, bool, int>;
    std::set<Move> found;
    for (const LaneEdge& e : g.edges()) {
        if (e.kind != LaneKind::Turn || e.junction != m) continue;
        const LaneEdge* in = Arriving(g, e);
        ASSERT_NE(in, nullptr);
        // The first three fields come from the arriving lane and the last three from the turn edge
        // itself, whose road, direction and lane are those it leads into.
        found.insert({roads.roads()[in->road].name, in->forward, in->lane,
                      roads.roads()[e.road].name, e.forward, e.lane});
    }
    const std::set<Move> expected = {
        // Avenue northbound: straight lane to lane, right from the kerb lane
        // (1) into Cross's only lane east, left from lane 0 into lane 0 west.
        {"Avenue", true, 0, "Avenue", true, 0},
        {"Avenue", true, 1, "Avenue", true, 1},
        {"Avenue", true, 1, "Cross", true, 0},
        {"Avenue", true, 0, "Cross", false, 0},
        // Avenue southbound.
        {"Avenue", false, 0, "Avenue", false, 0},
        {"Avenue", false, 1, "Avenue", false, 1},
        {"Avenue", false, 1, "Cross", false, 0},
        {"Avenue", false, 0, "Cross", true, 0},
        // Cross has one lane each way: it may do all, right into Avenue's
        // kerb lane (1), left into its lane 0.
        {"Cross", true, 0, "Cross", true, 0},
        {"Cross", true, 0, "Avenue", false, 1},
        {"Cross", true, 0, "Avenue", true, 0},
        {"Cross", false, 0, "Cross", false, 0},
        {"Cross", false, 0, "Avenue", true, 1},
        {"Cross", false, 0, "Avenue", false, 0},
    };
    // Comparing whole sets fails on an extra move as well as on a missing one, so a left turn from
    // Avenue's lane 1 or a turn back would show up here.
    EXPECT_EQ(found, expected);
}

TEST(LaneGraphTest, NoTurnGoesBackTheWayItCame) {
    LaneGraph g = testcity::City();
    int turns = 0;
    for (const LaneEdge& e : g.edges()) {
        if (e.kind != LaneKind::Turn) continue;
        ++turns;
        const LaneEdge* in = Arriving(g, e);
        // The edge's index is recovered from its address, which works only because the loop
        // variable is a reference into the contiguous edge list, not a copy.
        ASSERT_NE(in, nullptr) << g.Describe(static_cast<int>(&e - g.edges().data()));
        // Segments are compared, not roads, since going straight on through a junction stays on
        // the same road but moves to another segment.
        EXPECT_NE(in->segment, e.segment);
        EXPECT_LT(std::fabs(Turned(e.line)), 150.0f);
        // Curves start and end where their lanes do.
        EXPECT_LT(Polyline::FlatDistance(e.line.points().front(), g.nodes()[e.from].position),
                  0.01f);
        EXPECT_LT(Polyline::FlatDistance(e.line.points().back(), g.nodes()[e.to].position), 0.01f);
    }
    // Without a count, the loop above would also pass on a graph with no turns.
    EXPECT_GT(turns, 300);
}

TEST(LaneGraphTest, ABendKeepsEveryLaneInItsOwnLane) {
    // The ring road's corner A1 is a bend: two lanes each way go round it.
    LaneGraph g = testcity::City();
    int a1 = g.roads().FindJunction("A1");
    int seen = 0;
    for (const LaneEdge& e : g.edges()) {
        if (e.kind != LaneKind::Turn || e.junction != a1) continue;
        const LaneEdge* in = Arriving(g, e);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->lane, e.lane);
        ++seen;
    }
    // Two lanes in each of two directions give four connectors, so no lane has a second choice at
    // the bend.
    EXPECT_EQ(seen, 4);
}

TEST(LaneGraphTest, TheRoundaboutRingRunsCounterClockwiseEnteredAndLeftByRightTurns) {
    LaneGraph g = testcity::City();
    int d4 = g.roads().FindJunction("D4");
    Vector3 centre = g.roads().junctions()[d4].position;
    int ring = 0, entries = 0, exits = 0;
    for (const LaneEdge& e : g.edges()) {
        if (e.junction != d4) continue;
        if (e.kind == LaneKind::Ring) {
            ++ring;
            const auto& p = e.line.points();
            for (size_t i = 1; i < p.size(); ++i) {
                // The expression below is the cross product of the radius and the step. At r =
                // (10, 0) east of the centre, a step north of (0, 1) gives 10 * 1 - 0 * 0 = 10,
                // while a step south gives -10. A step straight outwards or of no length gives 0
                // and fails too.
                Vector3 r = p[i - 1] - centre, d = p[i] - p[i - 1];
                // Counter-clockwise seen from above (x east, z north).
                EXPECT_GT(r.x * d.z - r.z * d.x, 0.0f);
            }
        } else if (e.kind == LaneKind::RingEntry) {
            ++entries;
            EXPECT_GT(Turned(e.line), 20.0f);  // a right turn onto the ring
        } else if (e.kind == LaneKind::RingExit) {
            ++exits;
            EXPECT_GT(Turned(e.line), 20.0f);  // a right turn off it
        }
    }
    // Four arms of two lanes each way: every lane enters, every lane is fed.
    EXPECT_EQ(entries, 8);
    EXPECT_EQ(exits, 8);
    EXPECT_EQ(ring, 8);
}

TEST(LaneGraphTest, LotLanesJoinTheRoadLanesWhereTheirPlacesSay) {
    LaneGraph g = testcity::City();
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(g.problems().empty()) << g.problems().front();
    const RoadGraph& roads = g.roads();
    int joins = 0, bays = 0;
    for (size_t p = 0; p < g.places().size(); ++p) {
        const PlaceLayout& place = g.places()[p];
        for (size_t k = 0; k < place.lotLanes.size(); ++k) {
            const auto& lot = place.lotLanes[k];
            // The lot lane's first and last edges.
            const LaneEdge *first = nullptr, *last = nullptr;
            for (const LaneEdge& e : g.edges()) {
                if (e.kind != LaneKind::Lot || e.place != static_cast<int>(p) ||
                    e.lotLane != static_cast<int>(k))
                    continue;
                // A lot lane may be split into several edges. The first match is held
                // provisionally, then replaced by the edge whose end point equals the lot line's
                // own. For pieces A, B, C in order, first stays at A while last moves on from A to
                // C.
                if (!first || e.line.points().front() == lot.line.points().front()) first = &e;
                if (!last || e.line.points().back() == lot.line.points().back()) last = &e;
            }
            ASSERT_TRUE(first && last) << place.name << " " << k;
            EXPECT_EQ(first->speedLimit, LaneGraph::kLotSpeedLimit);
            if (lot.from.kind == packages::LaneJoin::Kind::RoadLane) {
                ++joins;
                const auto& road = roads.roads()[lot.from.road];
                Vector3 at = roads.PointOnRoad(lot.from.road, lot.from.at,
                                               road.LaneOffset(lot.from.forward, lot.from.lane));
                EXPECT_LT(Polyline::FlatDistance(g.nodes()[first->from].position, at), 0.2f)
                    << place.name;
                // Lying at the right spot is not enough: the named road lane must also arrive at
                // that node, or no vehicle could drive from it into the lot.
                bool fromLane = false;
                for (int id : g.nodes()[first->from].in) {
                    const LaneEdge& in = g.edges()[id];
                    fromLane |= in.kind == LaneKind::Road && in.road == lot.from.road &&
                                in.forward == lot.from.forward && in.lane == lot.from.lane;
                }
                EXPECT_TRUE(fromLane) << place.name << " " << k;
            }
            // A lot lane that joins nothing at its far end must be marked as a bay end and lead
            // nowhere. Such ends are not reported as dead ends, since the problem list was empty
            // above. Any other lot lane must have a way on.
            if (lot.to.kind == packages::LaneJoin::Kind::None) {
                ++bays;
                EXPECT_TRUE(g.nodes()[last->to].bayEnd);
                EXPECT_TRUE(g.nodes()[last->to].out.empty());
            } else {
                EXPECT_FALSE(g.nodes()[last->to].out.empty()) << place.name << " " << k;
            }
        }
    }
    EXPECT_EQ(joins, 9);  // three car parks, two fuel stations, the garage, three warehouses
    EXPECT_EQ(bays, 16 + 12 + 20);
}

TEST(LaneGraphTest, EdgesKnowTheirLimitLengthAndLane) {
    LaneGraph g = testcity::City();
    const RoadGraph& roads = g.roads();
    for (const LaneEdge& e : g.edges()) {
        EXPECT_FLOAT_EQ(e.length(), e.line.length());
        EXPECT_GT(e.cost, 0.0f);
        switch (e.kind) {
            case LaneKind::Road:
            case LaneKind::LaneChange:
                EXPECT_EQ(e.speedLimit, roads.roads()[e.road].speedLimit);
                // Lanes are numbered from 0 within their own direction, so a direction with two
                // lanes allows 0 and 1.
                EXPECT_LT(e.lane, roads.roads()[e.road].Lanes(e.forward));
                break;
            case LaneKind::Turn: {
                const LaneEdge* in = Arriving(g, e);
                ASSERT_NE(in, nullptr);
                // The slower road governs in either direction: turning between roads limited to 70
                // and 50 gives 50 both ways.
                EXPECT_EQ(e.speedLimit, std::min(in->speedLimit, roads.roads()[e.road].speedLimit));
                break;
            }
            case LaneKind::Lot:
                EXPECT_EQ(e.speedLimit, LaneGraph::kLotSpeedLimit);
                break;
            // The roundabout kinds get only the length and cost checks made before the switch.
            default:
                break;
        }
    }
    EXPECT_EQ(g.maxSpeedLimit(), 70.0f);  // the ring road's
}

TEST(LaneGraphTest, ProblemsInTheCityAreNamedClearly) {
    // Main ends in two dead ends; Stub is one way into a third.
    const char* broken = R"({
      "bounds": [[-100, -100], [700, 400]],
      "districts": {"town": {}},
      "junctions": {"P": [0, 0], "Q": [300, 0], "R": [300, 300], "S": [600, 0]},
      "roads": [
        {"name": "Main", "path": ["P", "Q", "R"]},
        {"name": "Stub", "lanes": [1, 0], "path": ["Q", "S"]}
      ]
    })";
    RoadGraph roads = RoadGraph::Parse(broken, "broken.json");
    LaneGraph g = LaneGraph::Build(roads, PlaceLayout::MakeAll(roads));
    // Messages must match in full, so changing the wording of a problem report means changing
    // these strings as well.
    auto has = [&](const std::string& text) {
        return std::any_of(g.problems().begin(), g.problems().end(),
                           [&](const std::string& p) { return p == text; });
    };
    EXPECT_TRUE(has("dead end: road Stub (Q to S) lane 0 forward has no way on"));
    EXPECT_TRUE(has("dead end: road Main (P to Q) lane 0 backward has no way on"));
    EXPECT_TRUE(has("dead end: road Main (Q to R) lane 0 forward has no way on"));
    EXPECT_TRUE(
        has("no way in: road Main (P to Q) lane 0 forward cannot be reached from any lane"));
    // The total rules out further reports. The one not spelled out above belongs to Main's
    // backward lane from R to Q, which starts at a dead end just as the forward lane from P does.
    EXPECT_EQ(g.problems().size(), 5u) << g.problems().size();
}

TEST(LaneGraphTest, LocateFindsTheLaneRunningTheWayTheVehicleFaces) {
    LaneGraph g = testcity::SquareTown();
    struct Case {
        Vector3 at;
        float yaw;
        const char* lane;  // empty: none
    };
    // Yaw 0 faces north along z and 90 faces east along x. The first four cases share one point,
    // so heading alone changes the answer: 70 is 20 degrees off the eastbound lane and accepted,
    // while 0 is 90 degrees off both lanes and matches neither.
    const Case cases[] = {
        {{100, 0, 0}, 90, "road Cross (M to E) lane 0 forward"},
        {{100, 0, 0}, 70, "road Cross (M to E) lane 0 forward"},  // within 60 degrees
        {{100, 0, 0}, -90, "road Cross (M to E) lane 0 backward"},
        {{100, 0, 0}, 0, ""},                                      // across the road
        {{100, 0, 40}, 90, ""},                                    // too far off
        {{6, 0, -100}, 0, "road Avenue (S to M) lane 1 forward"},  // the kerb lane
        {{2, 0, -100}, 0, "road Avenue (S to M) lane 0 forward"},
    };
    for (const Case& c : cases) {
        LaneGraph::Position p = g.Locate({c.at, c.yaw});
        if (std::string(c.lane).empty()) {
            EXPECT_EQ(p.edge, -1) << g.Describe(p.edge);
        } else {
            // This must stop the test on failure, because the next line describes the edge by its
            // index and -1 means no lane was found.
            ASSERT_GE(p.edge, 0) << c.lane;
            EXPECT_EQ(g.Describe(p.edge), c.lane);
            EXPECT_LT(p.distance, 2.0f);
        }
    }
}

}  // namespace
