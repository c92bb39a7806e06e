// A short list of weak handles taken before a walk whose callbacks may add or destroy what is walked;
// the first N live inline, so the usual handful of components or children costs no heap allocation.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/scene/Object.h"

namespace eng {

template <class T, std::size_t N = 16>
class RefSnapshot {
public:
    void Add(T* p) {
        if (size_ < N)
            inline_[size_] = Ref<T>(p);
        else
            overflow_.emplace_back(p);
        ++size_;
    }
    std::size_t size() const { return size_; }
    // The object at `i`, or nullptr when it has been destroyed since the snapshot.
    T* Get(std::size_t i) const { return i < N ? inline_[i].get() : overflow_[i - N].get(); }

private:
    std::array<Ref<T>, N> inline_{};
    std::vector<Ref<T>> overflow_;
    std::size_t size_ = 0;
};

}  // namespace eng
