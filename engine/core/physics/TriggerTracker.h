// Remembers which trigger overlaps held after the last step and turns the next set into enter/exit changes.
#pragma once
#include <compare>
#include <cstdint>
#include <vector>

namespace eng {

// Sorted vectors reused from step to step, so a warm world tracks overlaps without allocating.
class TriggerTracker {
public:
    // A trigger and the collider it overlaps, by collider handle value. For two triggers the lower
    // handle comes first, so each overlap has one key.
    struct Pair {
        std::uint32_t trigger = 0;
        std::uint32_t other = 0;
        auto operator<=>(const Pair&) const = default;
    };
    struct Change {
        bool entered = false;
        Pair pair;
    };

    // Makes `now` the current overlaps (duplicates allowed) and returns what changed since the last
    // call: exits first, then enters, each in pair order. The result lives until the next call. `now` is
    // taken over: it comes back holding an earlier step's input, for the caller to clear and refill.
    const std::vector<Change>& Update(std::vector<Pair>& now);

    // Drops every overlap of a collider that left the world, so its end reports nothing.
    void Forget(std::uint32_t collider);

private:
    // A pair as one number that sorts the same way: trigger in the high half.
    static std::uint64_t Key(Pair p) { return std::uint64_t{p.trigger} << 32 | p.other; }
    static Pair FromKey(std::uint64_t key) {
        return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)};
    }
    std::vector<std::uint64_t> current;  // sorted, without duplicates
    std::vector<std::uint64_t> next;
    std::vector<Change> changes;
    // The last input as it came: most steps repeat it exactly, and then nothing changed.
    std::vector<Pair> lastInput;
};

}  // namespace eng
