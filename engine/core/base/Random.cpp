// xoshiro256** seeded through splitmix64: the same seed gives the same game on every machine.
#include "engine/core/base/Random.h"

namespace eng {
namespace {
// Shared by all draws without a lock; an added or removed draw shifts every later result.
std::uint64_t gState[4];
std::uint64_t gSeed = 0;

std::uint64_t SplitMix(std::uint64_t& x) {
    // Advances the caller's x, so four calls in Seed() fill the state with different words.
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must be 1 to 63, since a shift by 64 is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct AutoSeed {
    // Seeds during static initialization; an all-zero state would make NextU64() return 0 forever.
    AutoSeed() { Random::Seed(1); }
} gAutoSeed;
}  // namespace

void Random::Seed(std::uint64_t seed) {
    gSeed = seed;
    std::uint64_t x = seed;
    for (auto& s : gState) s = SplitMix(x);
}

std::uint64_t Random::CurrentSeed() { return gSeed; }

std::uint64_t Random::NextU64() {
    // Taken from the old state; the updates below depend on their order.
    const std::uint64_t result = Rotl(gState[1] * 5, 7) * 9;
    const std::uint64_t t = gState[1] << 17;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the difference of two ints can overflow an int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // limit is a multiple of span: for span 6 the top four 64-bit values are redrawn.
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

// The top 24 bits fit a float exactly, and the largest result stays below 1.
float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>(1ull << 24); }

float Random::Range(float minInclusive, float maxInclusive) {
    // Dividing by 2^24 - 1 lets u reach exactly 1, which makes the upper bound reachable.
    const float u = static_cast<float>(NextU64() >> 40) / static_cast<float>((1ull << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * u;
}

}  // namespace eng
