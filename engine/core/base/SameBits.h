// Equality bit for bit, for the caches that must answer exactly as working a value out again would: a
// NaN matches itself and -0 does not match 0. Only for values without padding (floats, vectors, rotations).
#pragma once
#include <cstring>
#include <type_traits>

namespace eng {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace eng
