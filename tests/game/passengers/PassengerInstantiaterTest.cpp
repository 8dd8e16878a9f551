/*
 * Checks how waiting passengers are made and placed at a stop, both for a level and for an
 * open-world fare. The tests call the spawner directly on a scene that starts without passengers,
 * then read the stop's passenger list. They cover distinct spots within a call, reuse of spots
 * between calls, the set-up of each figure, and a request for more passengers than there are
 * spots. The list grows from call to call, so tests that call more than once remember its earlier
 * size.
 */
#include "game/passengers/PassengerInstantiater.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/gameplay/ReferenceManager.h"
#include "game/passengers/AINavMove.h"
#include "game/passengers/StopController.h"
#include "game/state/StaticVariables.h"
#include "support/StopSceneFixture.h"

namespace {

using engine::GameObject;
using game::AINavMove;
using game::StaticVariables;

class PassengerInstantiaterTest : public testing_support::StopSceneFixture {
protected:
    game::PassengerInstantiater& spawner() {
        return *game::ReferenceManager::Instance()->PassengerInstantiater;
    }
    // The waiting spot each passenger stands on, by spot index.
    std::vector<int> Spots(size_t from) {
        // Passengers before the given index are skipped, so passing the list size from before a
        // call gives the spots of that call alone.
        std::vector<int> out;
        auto ps = passengers();
        for (size_t i = from; i < ps.size(); ++i) {
            // Stays -1 when no spot matches. Positions are compared exactly, so a passenger
            // standing slightly off its spot counts as having none.
            int found = -1;
            for (size_t s = 0; s < spawner().PassengersPositions.size(); ++s)
                if (spawner().PassengersPositions[s]->transform().position() ==
                    ps[i]->transform().position())
                    found = static_cast<int>(s);
            out.push_back(found);
        }
        return out;
    }
};

TEST_F(PassengerInstantiaterTest, EveryPassengerOfACallWaitsOnItsOwnSpot) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        eng().random().Seed(seed);
        LoadStopScene(0, kNoPassengers, 0);
        spawner().InstantiateLevelPassengers(8, {0, 1, 2, 3, 4, 5, 6, 7}, true,
                                             {true, false, true, false, true, false, true, false});
        ASSERT_EQ(passengers().size(), 8u);
        const auto spots = Spots(0);
        // With eight passengers and eight spots, eight different values and no -1 mean that each
        // spot is taken exactly once.
        EXPECT_EQ(std::set<int>(spots.begin(), spots.end()).size(), 8u);
        EXPECT_EQ(std::set<int>(spots.begin(), spots.end()).count(-1), 0u);
        EXPECT_EQ(StaticVariables::totalPassengers, 8);
    }
}

TEST_F(PassengerInstantiaterTest, EachCallStartsFromAFreshSpotList) {
    LoadStopScene(0, kNoPassengers, 0);
    bool reused = false;
    for (int round = 0; round < 6; ++round) {
        const size_t before = passengers().size();
        spawner().InstantiateLevelPassengers(5, {0, 1, 2, 3, 4}, true, {});
        // The counter reads 5 after every round instead of 10, 15 and so on, so it starts again
        // with each call.
        EXPECT_EQ(spawner().counter, 5);
        const auto spots = Spots(before);
        EXPECT_EQ(std::set<int>(spots.begin(), spots.end()).size(), 5u);  // distinct within a call
        if (round > 0) {
            // This holds the previous call's five spots followed by this call's five, as the list
            // runs to its end; the loop below reads only the first five.
            const auto earlier = Spots(before - 5);
            for (size_t i = 0; i < 5; ++i)
                for (int s : spots) reused |= earlier[i] == s;
        }
    }
    // Two calls in a row take 5 + 5 spots out of 8, so they must share at least two, whatever the
    // seed.
    EXPECT_TRUE(reused);  // 5 of 8 spots each time: later calls may take earlier ones
    EXPECT_EQ(passengers().size(), 30u);
}

TEST_F(PassengerInstantiaterTest, FiguresAreSetUpForTheirStop) {
    LoadStopScene(0, kNoPassengers, 0);
    // An arbitrary count that the two passengers made below could not produce, so that any write
    // to it would show.
    StaticVariables::totalPassengers = 9;
    // Kinds and prop flags run in parallel: the first passenger is kind 6 with its prop, the
    // second is kind 0 without. The false leaves the figures switched off.
    spawner().InstantiateOpenWorldFare(2, {6, 0}, false, {true, false});
    EXPECT_EQ(StaticVariables::totalPassengers, 9);  // a fare leaves the count alone
    auto ps = passengers();
    ASSERT_EQ(ps.size(), 2u);
    game::StopController& s = stop();
    for (AINavMove* p : ps) {
        EXPECT_EQ(p->target, s.TargetsParent);
        EXPECT_EQ(p->TransformPrefab, s.TransformPrefab);
        EXPECT_EQ(p->StopController.Get(), &s);
        EXPECT_EQ(p->transform().parent(), s.PickUpStop->transform().Find("Passengers"));
        EXPECT_FALSE(p->gameObject()->activeSelf());  // left as the template is
    }
    EXPECT_EQ(ps[0]->gameObject()->name, "Schoolboy");
    EXPECT_TRUE(ps[0]->isKid);
    EXPECT_TRUE(ps[0]->hasActiveProp);
    EXPECT_TRUE(ps[0]->CarryProp->activeSelf());
    EXPECT_EQ(ps[1]->gameObject()->name, "OfficeWorker");
    EXPECT_FALSE(ps[1]->isKid);
    EXPECT_FALSE(ps[1]->hasActiveProp);
    EXPECT_FALSE(ps[1]->CarryProp->activeSelf());
    // Facing the road from their spots.
    for (AINavMove* p : ps) EXPECT_NEAR(p->transform().forward().x, -1, 1e-4f);
}

TEST_F(PassengerInstantiaterTest, AskingForMoreThanTheSpotsIsCutShortWithAMessage) {
    LoadStopScene(0, kNoPassengers, 0);
    engine::LogCapture log;
    // Ten kinds for eight spots: the first shortfall is reported when the spot numbers are drawn,
    // the second when a passenger finds no spot. The call still makes the eight that fit.
    spawner().InstantiateLevelPassengers(10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, true, {});
    EXPECT_EQ(passengers().size(), 8u);
    EXPECT_TRUE(log.Contains("10 distinct numbers asked for below 8"));
    EXPECT_TRUE(log.Contains("no free waiting spot left"));
}

}  // namespace
