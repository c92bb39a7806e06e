// Lookup and the panel's listing order of a container's options.
#include "engine/core/debug/DebugOptionsContainer.h"

#include <algorithm>

namespace eng {

const DebugOption* DebugOptionsContainer::Find(const std::string& member) const {
    for (const DebugOption& o : options_)
        if (o.member == member) return &o;
    return nullptr;
}

std::vector<DebugOptionsContainer::Category> DebugOptionsContainer::ByCategory() const {
    std::vector<const DebugOption*> all;
    all.reserve(options_.size());
    for (const DebugOption& o : options_) all.push_back(&o);
    return Group(all);
}

std::vector<DebugOptionsContainer::Category> DebugOptionsContainer::Group(
    const std::vector<const DebugOption*>& options) {
    std::vector<Category> categories;
    for (const DebugOption* o : options) {
        auto it = std::find_if(categories.begin(), categories.end(),
                               [&](const Category& c) { return c.name == o->category; });
        if (it == categories.end()) it = categories.insert(categories.end(), Category{o->category, {}});
        it->options.push_back(o);
    }
    for (Category& c : categories)
        std::stable_sort(c.options.begin(), c.options.end(), [](const DebugOption* a, const DebugOption* b) {
            return a->sortPriority < b->sortPriority;
        });
    return categories;
}

}  // namespace eng
