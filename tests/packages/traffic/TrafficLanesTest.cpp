#include "packages/traffic/TrafficLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "support/TestCity.h"

namespace {

using engine::Vector3;
using packages::LaneKind;
using packages::Polyline;
using packages::TrafficLanes;

// One City.json for every test here: building it and its conflicts is the
// slow part.
const TrafficLanes& City() {
    static const TrafficLanes lanes(testcity::City());
    return lanes;
}

int RoadIndex(const TrafficLanes& t, const std::string& name) {
    return t.graph().roads().FindRoad(name);
}

// The edge of `kind` leaving the end of road lane `from` whose end heads
// `turn` degrees from the lane (right positive), within 20 degrees.
int TurnFrom(const TrafficLanes& t, int from, float turn) {
    Vector3 d0 = t.DirectionOn(from, t.Length(from));
    for (const auto& transit : t.Transits(from)) {
        int last = transit.back();
        Vector3 d1 = t.DirectionOn(last, t.Length(last));
        if (std::fabs(Polyline::TurnBetween(d0, d1) - turn) < 20) return transit.front();
    }
    return -1;
}

// Avenue's northbound lane `lane` arriving at M (the square town's middle).
int AvenueIntoM(const TrafficLanes& t, int lane) {
    int avenue = RoadIndex(t, "Avenue");
    int m = t.graph().roads().FindJunction("M");
    for (int e : t.RoadLanes(avenue, true)) {
        const auto& seg = t.graph().roads().segments()[static_cast<size_t>(t.edge(e).segment)];
        if (seg.to == m && t.edge(e).lane == lane && !t.Transits(e).empty()) return e;
    }
    return -1;
}

TEST(TrafficLanesTest, EveryRoadLaneOfTheCityHasAWayOnThroughTrafficEdgesOnly) {
    const TrafficLanes& t = City();
    int lanes = 0, transits = 0, atJunctions = 0;
    for (size_t e = 0; e < t.graph().edges().size(); ++e) {
        int ei = static_cast<int>(e);
        if (t.edge(ei).kind != LaneKind::Road) continue;
        ++lanes;
        const auto& ways = t.Transits(ei);
        const auto& next = t.Next(ei);
        bool carriesOn = std::any_of(next.begin(), next.end(),
                                     [&](int n) { return t.edge(n).kind == LaneKind::Road; });
        EXPECT_TRUE(carriesOn || !ways.empty()) << t.graph().Describe(ei);
        if (!ways.empty()) ++atJunctions;
        for (const auto& way : ways) {
            ++transits;
            ASSERT_FALSE(way.empty());
            EXPECT_EQ(t.edge(way.front()).from, t.edge(ei).to);
            std::set<int> nodes;
            for (size_t k = 0; k < way.size(); ++k) {
                EXPECT_TRUE(t.IsConnector(way[k])) << t.graph().Describe(way[k]);
                if (k > 0) {
                    EXPECT_EQ(t.edge(way[k]).from, t.edge(way[k - 1]).to);
                }
                EXPECT_TRUE(nodes.insert(t.edge(way[k]).to).second) << "round the ring twice";
            }
            const auto& after = t.Next(way.back());
            EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                    [&](int n) { return t.edge(n).kind == LaneKind::Road; }));
        }
    }
    EXPECT_GT(lanes, 200);
    // Most stop lines offer more than one way on.
    EXPECT_GT(atJunctions, 150);
    EXPECT_GT(transits, 2 * atJunctions);
}

TEST(TrafficLanesTest, EveryConnectorOfABusyJunctionMeetsAnother) {
    const TrafficLanes& t = City();
    int connectors = 0, lonely = 0;
    for (size_t e = 0; e < t.graph().edges().size(); ++e) {
        int ei = static_cast<int>(e);
        if (!t.IsConnector(ei)) continue;
        ++connectors;
        if (t.Conflicts(ei).empty()) ++lonely;
        for (const auto& c : t.Conflicts(ei)) {
            EXPECT_EQ(t.edge(c.other).junction, t.edge(ei).junction);
            EXPECT_NE(t.edge(c.other).from, t.edge(ei).to);
            EXPECT_NE(t.edge(c.other).to, t.edge(ei).from);
        }
    }
    EXPECT_GT(connectors, 400);
    // Only a few (right turns at corners where nothing else comes) meet nobody.
    EXPECT_LT(lonely, connectors / 10);
}

TEST(TrafficLanesTest, NoLotLanesOrLaneChangesAreTraffic) {
    const TrafficLanes& t = City();
    int lots = 0;
    for (size_t e = 0; e < t.graph().edges().size(); ++e) {
        LaneKind k = t.edge(static_cast<int>(e)).kind;
        if (k == LaneKind::Lot || k == LaneKind::LaneChange) {
            ++lots;
            EXPECT_FALSE(t.IsTraffic(static_cast<int>(e)));
        }
    }
    EXPECT_GT(lots, 0);
}

TEST(TrafficLanesTest, ALeftTurnMeetsTheOncomingStraightButParallelStraightsDoNot) {
    TrafficLanes t(testcity::SquareTown());
    int kerb = AvenueIntoM(t, 1), inner = AvenueIntoM(t, 0);
    ASSERT_GE(kerb, 0);
    ASSERT_GE(inner, 0);
    int leftTurn = TurnFrom(t, inner, -90);
    int straightInner = TurnFrom(t, inner, 0);
    ASSERT_GE(leftTurn, 0);
    ASSERT_GE(straightInner, 0);
    // The straight on from the kerb lane runs 3.5 m beside the inner one.
    int straightKerb = -1;
    for (const auto& way : t.Transits(kerb))
        if (t.edge(way.front()).lane == 1 &&
            std::fabs(Polyline::TurnBetween(t.DirectionOn(kerb, t.Length(kerb)),
                                            t.DirectionOn(way.front(), 0))) < 5)
            straightKerb = way.front();
    ASSERT_GE(straightKerb, 0);
    auto conflicts = [&](int a, int b) {
        for (const auto& c : t.Conflicts(a))
            if (c.other == b) return true;
        return false;
    };
    EXPECT_FALSE(conflicts(straightInner, straightKerb));
    EXPECT_FALSE(conflicts(straightKerb, straightInner));

    // Southbound straight from the north arm crosses the northbound left turn.
    int southbound = -1;
    int avenue = RoadIndex(t, "Avenue");
    int m = t.graph().roads().FindJunction("M");
    for (int e : t.RoadLanes(avenue, false)) {
        const auto& seg = t.graph().roads().segments()[static_cast<size_t>(t.edge(e).segment)];
        if (seg.from == m && t.edge(e).lane == 0 && !t.Transits(e).empty()) southbound = e;
    }
    ASSERT_GE(southbound, 0);
    int oncoming = TurnFrom(t, southbound, 0);
    ASSERT_GE(oncoming, 0);
    ASSERT_TRUE(conflicts(leftTurn, oncoming));
    for (const auto& c : t.Conflicts(leftTurn)) {
        if (c.other != oncoming) continue;
        // Zones are centre positions somewhere along both, within half a
        // box (and the margin) of their ends.
        EXPECT_LE(c.mine.from, c.mine.to);
        EXPECT_GT(c.mine.from, -TrafficLanes::kBoxLength);
        EXPECT_LT(c.mine.to, t.Length(leftTurn) + TrafficLanes::kBoxLength);
        EXPECT_GT(c.theirs.to, 0);
        EXPECT_LT(c.theirs.from, t.Length(oncoming));
        // The same conflict is recorded on the other side, mirrored.
        bool mirrored = false;
        for (const auto& back : t.Conflicts(oncoming))
            if (back.other == leftTurn && back.mine.from == c.theirs.from &&
                back.theirs.to == c.mine.to)
                mirrored = true;
        EXPECT_TRUE(mirrored);
    }
}

TEST(TrafficLanesTest, ACarWaitingAtAStopLineIsClearOfEveryOtherConnector) {
    // A car stands with its front 0.3 m short of the stop line while others
    // cross: no connector that does not start at its line may sweep over it.
    for (const TrafficLanes* t : {&City()}) {
        const float hl = TrafficLanes::kBoxLength / 2, hw = TrafficLanes::kBoxWidth / 2;
        int checked = 0;
        for (size_t e = 0; e < t->graph().edges().size(); ++e) {
            int lane = static_cast<int>(e);
            if (t->Transits(lane).empty()) continue;
            float stand = t->Length(lane) - 0.3f - hl;
            Vector3 p = t->PointOn(lane, stand), d = t->DirectionOn(lane, stand);
            int j = t->edge(t->Transits(lane).front().front()).junction;
            for (size_t c = 0; c < t->graph().edges().size(); ++c) {
                int ci = static_cast<int>(c);
                if (!t->IsConnector(ci) || t->edge(ci).junction != j) continue;
                if (t->edge(ci).from == t->edge(lane).to) continue;
                for (float s = 0; s <= t->Length(ci); s += 0.5f) {
                    Vector3 q = t->PointOn(ci, s), f = t->DirectionOn(ci, s);
                    // Separating axes of the two boxes (one the waiting car).
                    Vector3 axes[4] = {d, Polyline::RightOf(d), f, Polyline::RightOf(f)};
                    bool apart = false;
                    for (const Vector3& ax : axes) {
                        float dist = std::fabs(Vector3::Dot(q - p, ax));
                        auto reach = [&](const Vector3& h) {
                            return hl * std::fabs(Vector3::Dot(h, ax)) +
                                   hw * std::fabs(Vector3::Dot(Polyline::RightOf(h), ax));
                        };
                        if (dist > reach(d) + reach(f)) apart = true;
                    }
                    EXPECT_TRUE(apart)
                        << t->graph().Describe(ci) << " at " << s
                        << " m sweeps over a car waiting on " << t->graph().Describe(lane);
                    if (!apart) break;
                }
                ++checked;
            }
        }
        EXPECT_GT(checked, 1000);
    }
}

TEST(TrafficLanesTest, StraightLanesRunAtTheLimitAndTurnsAtTheirCurveSpeed) {
    TrafficLanes t(testcity::SquareTown());
    int kerb = AvenueIntoM(t, 1);
    ASSERT_GE(kerb, 0);
    EXPECT_NEAR(t.AdvisedSpeed(kerb, t.Length(kerb) / 2), 50 / 3.6f, 1e-3f);
    int right = TurnFrom(t, kerb, 90);
    ASSERT_GE(right, 0);
    float slowest = 1e9f;
    for (float s = 0; s <= t.Length(right); s += 1)
        slowest = std::min(slowest, t.AdvisedSpeed(right, s));
    // A quarter circle: the radius is the arc over a right angle.
    float radius = t.Length(right) / (3.14159265f / 2);
    EXPECT_NEAR(slowest, std::sqrt(TrafficLanes::kLateralAccel * radius), 0.25f * slowest);
}

TEST(TrafficLanesTest, TheZebraOnMarketStreetLiesAcrossBothItsLanes) {
    const TrafficLanes& t = City();
    int market = RoadIndex(t, "MarketStreet");
    for (bool forward : {true, false}) {
        int found = 0;
        for (int e : t.RoadLanes(market, forward)) {
            for (const auto& c : t.Crossings(e)) {
                ++found;
                EXPECT_NEAR(c.to - c.from, 2 * TrafficLanes::kCrossingHalfLength, 1e-4f);
                Vector3 onLane = t.PointOn(e, (c.from + c.to) / 2);
                EXPECT_TRUE(c.Contains(onLane, 0));
                // Someone on the pavement beside it is not on it; someone
                // 5 m along the road is not either.
                Vector3 side = Polyline::RightOf(c.along);
                EXPECT_FALSE(c.Contains(c.centre + side * (c.halfWidth + 1), 0.3f));
                EXPECT_FALSE(c.Contains(c.centre + c.along * 5, 0.3f));
            }
        }
        EXPECT_EQ(found, 1) << (forward ? "forward" : "backward");
    }
}

TEST(TrafficLanesTest, DistancesRunAgainstTheLanesToTheGoal) {
    TrafficLanes t(testcity::SquareTown());
    int kerb = AvenueIntoM(t, 1);
    int goal = t.edge(kerb).to;
    Vector3 at = t.graph().nodes()[static_cast<size_t>(goal)].position;
    std::vector<float> d = t.DistancesTo(at, 0.5f);
    EXPECT_EQ(d[static_cast<size_t>(goal)], 0);
    EXPECT_NEAR(d[static_cast<size_t>(t.edge(kerb).from)], t.Length(kerb), 1e-3f);
    // The node just past the goal is reached only the long way round.
    int after = t.edge(t.Transits(kerb).front().front()).to;
    EXPECT_GT(d[static_cast<size_t>(after)], 300);
    EXPECT_LT(d[static_cast<size_t>(after)], 3000);
    // With a wider reach the lanes the other way count too: the start of
    // the southbound lane beside the goal is 7 m from it.
    int southStart = -1;
    for (int e : t.RoadLanes(t.graph().roads().FindRoad("Avenue"), false))
        if (t.edge(e).lane == 0 && Polyline::FlatDistance(t.edge(e).line.PointAt(0), at) < 8.0f)
            southStart = t.edge(e).from;
    ASSERT_GE(southStart, 0);
    std::vector<float> wide = t.DistancesTo(at, 12.0f);
    EXPECT_NEAR(wide[static_cast<size_t>(southStart)], 7.0f, 0.1f);
    EXPECT_GT(d[static_cast<size_t>(southStart)], 300);
}

}  // namespace
