// Set difference of trigger overlaps between two steps, in a fixed order.
#include "engine/core/physics/TriggerTracker.h"

#include <algorithm>
#include <iterator>

namespace eng {

std::vector<TriggerTracker::Change> TriggerTracker::Update(const std::vector<Pair>& now) {
    std::set<Pair> next(now.begin(), now.end());
    std::vector<Pair> exits;
    std::vector<Pair> enters;
    std::set_difference(current.begin(), current.end(), next.begin(), next.end(), std::back_inserter(exits));
    std::set_difference(next.begin(), next.end(), current.begin(), current.end(), std::back_inserter(enters));
    current = std::move(next);

    std::vector<Change> changes;
    changes.reserve(exits.size() + enters.size());
    for (const Pair& p : exits) changes.push_back({false, p});
    for (const Pair& p : enters) changes.push_back({true, p});
    return changes;
}

void TriggerTracker::Forget(std::uint32_t collider) {
    std::erase_if(current,
                  [collider](const Pair& p) { return p.trigger == collider || p.other == collider; });
}

}  // namespace eng
