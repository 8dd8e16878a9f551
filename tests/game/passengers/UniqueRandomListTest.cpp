/*
 * Runs UniqueRandomList::Fill over twenty fixed seeds per case. Fill appends to a list the caller
 * owns: entries already there stay in front, the new ones are distinct and lie in [0, limit), and
 * `last` comes back inside that range too. The second test asks for more than the range holds,
 * where the call has to end with a log message instead of drawing on.
 */
#include "game/passengers/UniqueRandomList.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "support/GameFixture.h"

namespace {

using game::UniqueRandomList;

class UniqueRandomListTest : public testing_support::GameFixture {};

TEST_F(UniqueRandomListTest, AppendsDistinctNumbersBelowTheLimitWithoutClearing) {
    struct Case {
        std::vector<int> start;
        int limit, size;
        // Upper bound on the final length; `size` is the lower one. They differ only for {1, 2, 3}
        // with size 2, where the single draw may hit a present number (length 3) or a new one
        // (length 4).
        size_t expected;
    } cases[] = {
        {{}, 8, 2, 2},        {{}, 8, 8, 8}, {{3}, 8, 3, 3},  // an existing entry counts and stays
        {{1, 2, 3}, 8, 2, 4},  // already long enough: still one draw (it may add one)
        {{}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            eng().random().Seed(seed);
            std::vector<int> list = c.start;
            // Starts outside the valid range, so the check after the call fails if Fill leaves it
            // unwritten.
            int last = -1;
            UniqueRandomList::Fill(list, last, c.limit, c.size, "test");
            SCOPED_TRACE(testing::Message() << "limit " << c.limit << " size " << c.size);
            EXPECT_GE(list.size(), static_cast<size_t>(c.size));
            EXPECT_LE(list.size(), c.expected);
            EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size());
            for (size_t i = 0; i < c.start.size(); ++i) EXPECT_EQ(list[i], c.start[i]);
            for (int v : list) {
                EXPECT_GE(v, 0);
                EXPECT_LT(v, c.limit);
            }
            EXPECT_GE(last, 0);
            EXPECT_LT(last, c.limit);
        }
    }
}

TEST_F(UniqueRandomListTest, AskingForMoreThanTheRangeHoldsEndsWithAMessage) {
    engine::LogCapture log;
    std::vector<int> list;
    int last = 0;
    UniqueRandomList::Fill(list, last, 3, 5, "spawner");
    // Below 3 there are only 0, 1 and 2, so the list still receives all three.
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(log.Contains("spawner: 5 distinct numbers asked for below 3; only 3 can be had"));
    std::vector<int> none;
    UniqueRandomList::Fill(none, last, 0, 1, "spawner");
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log.Contains("spawner: no numbers below 0 to draw from"));
}

}  // namespace
