// Remembers which trigger overlaps held after the last step and turns the next set into enter/exit changes.
#pragma once
#include <compare>
#include <cstdint>
#include <set>
#include <vector>

namespace eng {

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
    // call: exits first, then enters, each in pair order.
    std::vector<Change> Update(const std::vector<Pair>& now);

    // Drops every overlap of a collider that left the world, so its end reports nothing.
    void Forget(std::uint32_t collider);

    const std::set<Pair>& Current() const { return current; }

private:
    std::set<Pair> current;
};

}  // namespace eng
