/*
 * Pins the random generator down to exact values, so that a seed means the same sequence
 * everywhere. It starts from known Mersenne Twister outputs, then checks how a 32-bit draw is
 * mapped to integers, with the upper bound excluded, and to floats, with both bounds included.
 * Draws advance the generator, so the order of calls decides the values. The statistical tests use
 * fixed seeds and therefore give the same result on each run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, GeneratorIsTheStandardMersenneTwister) {
    // Published reference outputs for the default seed 5489.
    Random r(5489u);
    EXPECT_EQ(r.NextU32(), 3499211612u);
    // Skips draws 2 to 9999, so the next one is the 10000th, whose value the C++ standard gives
    // for mt19937.
    for (int k = 2; k < 10000; ++k) r.NextU32();
    EXPECT_EQ(r.NextU32(), 4123659995u);
}

TEST(RandomTest, RangeMappingDoesNotDependOnTheStandardLibrary) {
    // First outputs for seed 5489: 3499211612, 581869302, 3890346734, 3586334585.
    Random r(5489u);
    // Each call uses up one draw and adds its remainder to the lower bound: 3499211612 % 10 and
    // 581869302 % 10 are both 2, and the third draw leaves 2 when divided by 3, giving 102.
    EXPECT_EQ(r.Range(0, 10), 2);
    EXPECT_EQ(r.Range(0, 10), 2);
    EXPECT_EQ(r.Range(100, 103), 100 + static_cast<int>(3890346734u % 3u));
    // Dividing by the largest 32-bit value, not by 2^32, is what lets the result reach 1. Here it
    // is about 0.835.
    EXPECT_NEAR(r.Value(), 3586334585.0 / 4294967295.0, 1e-7);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int k = 0; k < 100; ++k) {
        sa.push_back(a.Range(0, 1000));
        sb.push_back(b.Range(0, 1000));
        sc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding again must restart the sequence, although 100 draws have already been taken.
    a.Seed(42);
    EXPECT_EQ(a.SeedValue(), 42u);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(a.Range(0, 1000), sa[static_cast<size_t>(k)]);
}

struct IntRange {
    int lo, hi;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, UpperBoundExcludedEveryOtherValueReached) {
    const IntRange p = GetParam();
    Random r(7);
    std::map<int, int> seen;
    for (int k = 0; k < 4000; ++k) {
        int v = r.Range(p.lo, p.hi);
        ASSERT_GE(v, p.lo);
        ASSERT_LT(v, p.hi);
        ++seen[v];
    }
    // The width is computed in 64 bits because the difference of two ints can overflow an int. The
    // widest range listed has 7 values, so 4000 draws reach them all.
    EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<int64_t>(p.hi) - p.lo));
    EXPECT_TRUE(seen.count(p.lo));
    EXPECT_TRUE(seen.count(p.hi - 1));
}

INSTANTIATE_TEST_SUITE_P(Random, RandomIntRange,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{10, 13},
                                           IntRange{-5, -3}, IntRange{-3, 4},
                                           IntRange{INT_MIN, INT_MIN + 3},
                                           IntRange{INT_MAX - 3, INT_MAX}));

TEST(RandomTest, IntDrawsAreEvenlySpread) {
    Random r(11);
    int counts[4] = {};
    for (int k = 0; k < 40000; ++k) ++counts[r.Range(0, 4)];
    // Each count should be near 10000 with a standard deviation of about 87, so 500 leaves ample
    // room for chance but not for a skewed mapping.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
}

TEST(RandomTest, FullIntRangeStaysInBounds) {
    Random r(3);
    bool negative = false, positive = false;
    for (int k = 0; k < 1000; ++k) {
        // This range is 4294967295 wide, more than an int can hold, so a width computed in int
        // would overflow.
        int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, EmptyIntRangeGivesLo) {
    Random r(1);
    // An empty or reversed range has no value to pick, and taking a remainder by its width of zero
    // would be undefined.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-1, -9), -1);
}

TEST(RandomTest, FloatMappingReachesBothBoundsExactly) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
    EXPECT_EQ(Random::UnitFromBits(UINT32_MAX), 1.0f);
    const float bounds[][2] = {{0, 1}, {-1, 1},     {-3.3f, 7.7f},   {100.1f, 100.3f},
                               {2, 2}, {-5, -4.9f}, {1e6f, 1e6f + 1}};
    for (auto& b : bounds) {
        const float lo = b[0], hi = b[1];
        EXPECT_EQ(Random::RangeFromBits(lo, hi, 0), lo);
        // Equality is exact on purpose: in float arithmetic lo + (hi - lo) need not give hi back.
        EXPECT_EQ(Random::RangeFromBits(lo, hi, UINT32_MAX), hi);
        // The outputs next to the extremes stay inside, and the mapping never goes backwards.
        float previous = lo;
        for (uint32_t bits :
             {1u, 2u, 1000u, 1u << 31, UINT32_MAX - 1000u, UINT32_MAX - 2u, UINT32_MAX - 1u}) {
            float v = Random::RangeFromBits(lo, hi, bits);
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
            EXPECT_GE(v, previous);
            previous = v;
        }
    }
}

TEST(RandomTest, FloatDrawsStayInsideAndCoverTheRange) {
    Random r(5);
    float lo = 1, hi = 0;
    double sum = 0;
    const int n = 20000;
    for (int k = 0; k < n; ++k) {
        float v = r.Range(-2.0f, 6.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 6.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // About 25 of the 20000 draws should fall within 0.01 of each end of this range of width 8.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 5.99f);
    EXPECT_NEAR(sum / n, 2.0, 0.1);
    EXPECT_EQ(r.Range(3.5f, 3.5f), 3.5f);
}

}  // namespace
}  // namespace engine
