// Set difference of trigger overlaps between two steps, in a fixed order.
#include "engine/core/physics/TriggerTracker.h"

#include <algorithm>

namespace eng {

const std::vector<TriggerTracker::Change>& TriggerTracker::Update(const std::vector<Pair>& now) {
    if (now == lastInput) {
        changes.clear();
        return changes;
    }
    lastInput.assign(now.begin(), now.end());
    next.assign(now.begin(), now.end());
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());

    changes.clear();
    // Exits: in current, not in next.
    for (auto a = current.begin(), b = next.begin(); a != current.end();) {
        if (b == next.end() || *a < *b)
            changes.push_back({false, *a++});
        else if (*b < *a)
            ++b;
        else
            ++a, ++b;
    }
    // Enters: in next, not in current.
    for (auto a = next.begin(), b = current.begin(); a != next.end();) {
        if (b == current.end() || *a < *b)
            changes.push_back({true, *a++});
        else if (*b < *a)
            ++b;
        else
            ++a, ++b;
    }
    current.swap(next);
    return changes;
}

void TriggerTracker::Forget(std::uint32_t collider) {
    const auto involves = [collider](const Pair& p) { return p.trigger == collider || p.other == collider; };
    std::erase_if(current, involves);
    std::erase_if(lastInput, involves);
}

}  // namespace eng
