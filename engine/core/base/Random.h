// The one seeded random generator every random pick of the game draws from.
#pragma once
#include <cstdint>

namespace eng {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();

    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1).
    static float Value();
    static std::uint64_t NextU64();
};

}  // namespace eng
