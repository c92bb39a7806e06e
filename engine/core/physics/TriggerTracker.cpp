// Set difference of trigger overlaps between two steps, in a fixed order.
#include "engine/core/physics/TriggerTracker.h"

#include <algorithm>

namespace eng {

// Turns each step's overlap list into exits and enters. The input becomes sorted unique keys in
// next, two merge walks compare them with current, and the swap then makes them current for the
// following call. Going from keys {1, 2} to {2, 3} reports an exit for 1 and an enter for 3.
const std::vector<TriggerTracker::Change>& TriggerTracker::Update(std::vector<Pair>& now) {
    changes.clear();
    if (now == lastInput) return changes;
    lastInput.swap(now);
    next.clear();
    for (const Pair& p : lastInput) next.push_back(Key(p));
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());

    // Exits: in current, not in next.
    for (auto a = current.begin(), b = next.begin(); a != current.end();) {
        if (b == next.end() || *a < *b)
            changes.push_back({false, FromKey(*a++)});
        else if (*b < *a)
            ++b;
        else
            ++a, ++b;
    }
    // Enters: in next, not in current.
    for (auto a = next.begin(), b = current.begin(); a != next.end();) {
        if (b == current.end() || *a < *b)
            changes.push_back({true, FromKey(*a++)});
        else if (*b < *a)
            ++b;
        else
            ++a, ++b;
    }
    current.swap(next);
    return changes;
}

void TriggerTracker::Forget(std::uint32_t collider) {
    std::erase_if(current, [collider](std::uint64_t key) {
        const Pair p = FromKey(key);
        return p.trigger == collider || p.other == collider;
    });
    // Without this, an unchanged input would match lastInput and return early, and the overlap
    // dropped from current would never be entered again.
    std::erase_if(lastInput,
                  [collider](const Pair& p) { return p.trigger == collider || p.other == collider; });
}

}  // namespace eng
