// Set difference of trigger overlaps between two steps, in a fixed order.
#include "engine/core/physics/TriggerTracker.h"

#include <algorithm>

namespace eng {

// The overlaps of one step are nearly all those of the last: each is looked up in the sorted set, so
// only the few that came or went are sorted.
const std::vector<TriggerTracker::Change>& TriggerTracker::Update(std::vector<Pair>& now) {
    changes.clear();
    if (now == lastInput) return changes;
    lastInput.swap(now);
    stays.assign(current.size(), 0);
    entering.clear();
    for (const Pair& p : lastInput) {
        const std::uint64_t key = Key(p);
        const auto at = std::lower_bound(current.begin(), current.end(), key);
        if (at != current.end() && *at == key)
            stays[static_cast<std::size_t>(at - current.begin())] = 1;
        else
            entering.push_back(key);
    }
    std::sort(entering.begin(), entering.end());
    entering.erase(std::unique(entering.begin(), entering.end()), entering.end());

    // Exits first, then enters, each in key order; the new set is the two merged.
    next.clear();
    auto enter = entering.begin();
    for (std::size_t i = 0; i < current.size(); ++i) {
        if (!stays[i]) {
            changes.push_back({false, FromKey(current[i])});
            continue;
        }
        while (enter != entering.end() && *enter < current[i]) next.push_back(*enter++);
        next.push_back(current[i]);
    }
    next.insert(next.end(), enter, entering.end());
    for (const std::uint64_t key : entering) changes.push_back({true, FromKey(key)});
    current.swap(next);
    return changes;
}

void TriggerTracker::Forget(std::uint32_t collider) {
    std::erase_if(current, [collider](std::uint64_t key) {
        const Pair p = FromKey(key);
        return p.trigger == collider || p.other == collider;
    });
    std::erase_if(lastInput,
                  [collider](const Pair& p) { return p.trigger == collider || p.other == collider; });
}

}  // namespace eng
