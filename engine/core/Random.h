#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Vector3.h"

namespace engine {

// The game's one random source. Integer draws are uniform in [lo, hi) with the
// upper bound excluded; float draws are uniform in [lo, hi] with both bounds
// included. An empty integer range (hi <= lo) gives lo. Seeding with the same
// value replays the same sequence.
class Random {
public:
    explicit Random(uint32_t seed = 0x6b657262u);

    void Seed(uint32_t seed);
    uint32_t SeedValue() const { return seed_; }

    int Range(int lo, int hi);
    float Range(float lo, float hi);
    // Uniform in [0, 1].
    float Value();
    // A point uniformly inside the unit ball.
    Vector3 InsideUnitSphere();
    uint32_t NextU32() { return static_cast<uint32_t>(gen_()); }

    // The float mappings applied to one generator output: 0 gives exactly 0
    // (lo) and 2^32 - 1 exactly 1 (hi). Public so the bounds can be checked
    // without searching for seeds that produce the extreme outputs.
    static float UnitFromBits(uint32_t bits);
    static float RangeFromBits(float lo, float hi, uint32_t bits);

private:
    std::mt19937 gen_;
    uint32_t seed_;
};

}  // namespace engine
