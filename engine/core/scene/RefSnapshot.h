// A short list of weak handles taken before a walk whose callbacks may add or destroy what is walked;
// the first N live inline, so the usual handful of components or children costs no heap allocation.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/scene/Object.h"

namespace eng {

template <class T, std::size_t N = 16>
class RefSnapshot {
public:
    void Add(T* p) {
        if (size_ < N)
            new (&inline_[size_].ref) Ref<T>(p);
        else
            overflow_.emplace_back(p);
        ++size_;
    }
    std::size_t size() const { return size_; }
    // The object at `i`, or nullptr when it has been destroyed since the snapshot.
    T* Get(std::size_t i) const { return i < N ? inline_[i].ref.get() : overflow_[i - N].get(); }

private:
    // Left unset until Add fills them: a snapshot is taken on every activation change, and only the
    // first few places are ever used.
    union Place {
        Place() {}
        Ref<T> ref;
    };
    static_assert(std::is_trivially_destructible_v<Ref<T>>);
    Place inline_[N];
    std::vector<Ref<T>> overflow_;
    std::size_t size_ = 0;
};

}  // namespace eng
