#include "engine/core/Random.h"

namespace engine {

Random::Random(uint32_t seed) : gen_(seed), seed_(seed) {}

void Random::Seed(uint32_t seed) {
    seed_ = seed;
    gen_.seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection sampling keeps every value equally likely; std distributions
    // are avoided because their output differs between standard libraries.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % span));
}

float Random::UnitFromBits(uint32_t bits) {
    // Dividing by 2^32 - 1 lets both 0 and 1 come up.
    return static_cast<float>(static_cast<double>(bits) / 4294967295.0);
}

float Random::RangeFromBits(float lo, float hi, uint32_t bits) {
    float t = UnitFromBits(bits);
    if (t >= 1.0f) return hi;
    return lo + (hi - lo) * t;
}

float Random::Value() {
    return UnitFromBits(NextU32());
}

float Random::Range(float lo, float hi) {
    return RangeFromBits(lo, hi, NextU32());
}

Vector3 Random::InsideUnitSphere() {
    // Rejection keeps the points uniform over the ball's volume.
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
