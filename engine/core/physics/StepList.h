// The physics step's list of enabled bodies or colliders, with a mark for each one that may have changed.
#pragma once
#include <bit>
#include <cstdint>
#include <vector>

namespace eng {

// The enabled components, each knowing its slot (at_). A component takes itself off when it is switched off
// or destroyed (its slot turns null until the next step closes the gaps), so the walks need no handles.
// Beside the slots, one bit a slot marks the components that may have changed since the last step (told by
// their nodes, their setters or their body): the step looks at these only, in the order of the list.
template <class T>
struct StepList {
    std::vector<T*> items;
    std::vector<std::uint64_t> changed;
    std::uint32_t gaps = 0;  // null slots

    void Add(T& item) {
        item.at_ = static_cast<std::uint32_t>(items.size());
        items.push_back(&item);
        if (changed.size() * 64 < items.size()) changed.push_back(0);
    }
    void Remove(T& item) {
        items[item.at_] = nullptr;
        changed[item.at_ >> 6] &= ~(std::uint64_t{1} << (item.at_ & 63));
        ++gaps;
    }
    void Mark(const T& item) { changed[item.at_ >> 6] |= std::uint64_t{1} << (item.at_ & 63); }
    void MarkAll() {
        for (std::uint32_t at = 0; at < items.size(); ++at) changed[at >> 6] |= std::uint64_t{1} << (at & 63);
    }
    // Closes the gaps, keeping the order and each component's mark. Pooled bullets come and go all match
    // long: the gaps wait until there are a few, as the walks pass over them anyway.
    void Compact() {
        if (gaps < 16 && gaps * 4 < items.size()) return;
        gaps = 0;
        std::uint32_t kept = 0;
        for (std::uint32_t at = 0; at < items.size(); ++at) {
            T* item = items[at];
            if (!item) continue;
            const std::uint64_t bit = std::uint64_t{1} << (at & 63);
            const bool marked = changed[at >> 6] & bit;
            changed[at >> 6] &= ~bit;
            item->at_ = kept;
            items[kept] = item;
            if (marked) changed[kept >> 6] |= std::uint64_t{1} << (kept & 63);
            ++kept;
        }
        items.resize(kept);
    }
    // Visits the marked components in list order and clears their marks first: one marked again while it
    // is looked at waits for the next step.
    template <class F>
    void ForEachChanged(F&& visit) {
        for (std::size_t word = 0; word < changed.size(); ++word) {
            std::uint64_t bits = changed[word];
            if (!bits) continue;
            changed[word] = 0;
            for (; bits; bits &= bits - 1) {
                T* item = items[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
                if (item) visit(*item);
            }
        }
    }
    void Clear() {
        items.clear();
        changed.clear();
        gaps = 0;
    }
};
}  // namespace eng
