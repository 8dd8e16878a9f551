#include "packages/traffic/TrafficCity.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "packages/traffic/TrafficTestSupport.h"

namespace {

using packages::LaneKind;
using packages::Polyline;
using packages::TrafficVehicleController;

// Cars standing (nobody at the wheel) at the middle junction's stop lines,
// asking the city for ways through it directly.
class TrafficCityTest : public traffic_test::TrafficFixture {
protected:
    void SetUp() override {
        UseSquareTown();
        m_ = Lanes().graph().roads().FindJunction("M");
    }
    int Into(const std::string& road, bool forward, int lane) {
        const auto& roads = Lanes().graph().roads();
        for (int e : Lanes().RoadLanes(roads.FindRoad(road), forward)) {
            const auto& seg = roads.segments()[static_cast<size_t>(Lanes().edge(e).segment)];
            if ((forward ? seg.to : seg.from) == m_ && Lanes().edge(e).lane == lane &&
                !Lanes().Transits(e).empty())
                return e;
        }
        return -1;
    }
    // The way through M from `lane` turning `turn` degrees (right positive).
    std::vector<int> Way(int lane, float turn) {
        auto d0 = Lanes().DirectionOn(lane, Lanes().Length(lane));
        for (const auto& w : Lanes().Transits(lane)) {
            auto d1 = Lanes().DirectionOn(w.back(), Lanes().Length(w.back()));
            if (std::fabs(Polyline::TurnBetween(d0, d1) - turn) < 20) return w;
        }
        ADD_FAILURE() << "no such way";
        return {};
    }
    int ExitOf(const std::vector<int>& way) {
        for (int e : Lanes().Next(way.back()))
            if (Lanes().edge(e).kind == LaneKind::Road) return e;
        return -1;
    }
    TrafficVehicleController* Standing(const std::string& name, int lane, float before) {
        TrafficVehicleController* c = CarBefore(name, lane, before);
        c->status = TrafficVehicleController::kEmpty;
        return c;
    }
    int m_ = -1;
};

TEST_F(TrafficCityTest, KnowsWhichCarsHoldWhichLanes) {
    int lane = Into("Avenue", true, 1);
    TrafficVehicleController* a = Standing("A", lane, 20);
    Steps(1);
    auto& city = Traffic();
    const auto& on = city.On(a->edge());
    EXPECT_NE(std::find(on.begin(), on.end(), a), on.end());
    a->gameObject()->SetActive(false);
    EXPECT_TRUE(city.On(lane).empty()) << "a car switched off holds nothing";
}

TEST_F(TrafficCityTest, FirstComeFirstServedAndNeverIntoAFullExit) {
    auto& city = Traffic();
    // North on the avenue turning left, and south on it going straight on:
    // their ways cross near both lines.
    int north = Into("Avenue", true, 0), south = Into("Avenue", false, 0);
    std::vector<int> left = Way(north, -90), straight = Way(south, 0);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(straight.empty());
    TrafficVehicleController* a = Standing("A", north, 1);
    TrafficVehicleController* b = Standing("B", south, 1);
    // East on Cross turning right: its way meets neither.
    int east = Into("Cross", true, 0);
    std::vector<int> right = Way(east, 90);
    TrafficVehicleController* c = Standing("C", east, 1);
    // The left turn's way out is blocked by a car standing at its start.
    int exitLeft = ExitOf(left);
    ASSERT_GE(exitLeft, 0);
    TrafficVehicleController* blocker = Car("Blocker", exitLeft, 2);
    blocker->status = TrafficVehicleController::kEmpty;
    Steps(2);
    float room = 8;
    EXPECT_FALSE(city.RequestTransit(a, left, exitLeft, room)) << "its way out is full";
    EXPECT_EQ(city.Waiting(m_), 1);
    // B asked after A for a way that meets A's: it waits its turn.
    EXPECT_FALSE(city.RequestTransit(b, straight, ExitOf(straight), room));
    EXPECT_EQ(city.Waiting(m_), 2);
    // C's way meets nobody's: it goes at once.
    EXPECT_TRUE(city.RequestTransit(c, right, ExitOf(right), room));
    EXPECT_EQ(city.Holding(m_), 1);
    // The blocker leaves: A goes, and holds the junction until it says so.
    blocker->gameObject()->SetActive(false);
    EXPECT_TRUE(city.RequestTransit(a, left, exitLeft, room));
    EXPECT_EQ(city.Holding(m_), 2);
    EXPECT_EQ(city.Waiting(m_), 1);
    city.LeftJunction(a, m_);
    city.LeftJunction(c, m_);
    EXPECT_EQ(city.Holding(m_), 0);
    EXPECT_TRUE(city.RequestTransit(b, straight, ExitOf(straight), room));
    // Forgetting a car takes it out of everything.
    city.Forget(b);
    EXPECT_EQ(city.Holding(m_), 0);
    EXPECT_EQ(city.Waiting(m_), 0);
}

TEST_F(TrafficCityTest, ACarAllowedThroughBlocksAConflictingWayUntilItHasCrossedIt) {
    auto& city = Traffic();
    int south = Into("Avenue", false, 0), east = Into("Cross", true, 0);
    TrafficVehicleController* b = Standing("B", south, 1);
    std::vector<int> straight = Way(south, 0);
    // Cars come from the west, one after another, each taking its own way
    // through; B keeps asking for the way south.
    int crossed = 0;
    for (int trial = 0; trial < 6; ++trial) {
        TrafficVehicleController* a = CarBefore("A" + std::to_string(trial), east, 25);
        bool refused = false, grantedAfter = false;
        for (int k = 0; k < 15 * 50; ++k) {
            Steps(1);
            bool inside = a->edge() >= 0 && Lanes().IsConnector(a->edge());
            if (city.RequestTransit(b, straight, ExitOf(straight), 8)) {
                city.LeftJunction(b, m_);
                // Never while A is in, or near, the zone where its way meets B's.
                bool meets = false;
                for (int e : straight)
                    for (const auto& c : Lanes().Conflicts(e)) {
                        float along = 0;
                        if (a->CentreAlong(c.other, &along) && along <= c.theirs.to &&
                            along >= c.theirs.from - packages::TrafficCity::kYieldDistance)
                            meets = true;
                    }
                EXPECT_FALSE(meets) << "trial " << trial << ", after " << k << " steps";
                if (refused) grantedAfter = true;
            } else if (inside) {
                refused = true;
            }
        }
        if (refused) {
            ++crossed;
            EXPECT_TRUE(grantedAfter) << "B was let go once A had crossed";
        }
        a->gameObject()->SetActive(false);
    }
    // Most ways from the west cross the way south.
    EXPECT_GE(crossed, 2);
}

}  // namespace
