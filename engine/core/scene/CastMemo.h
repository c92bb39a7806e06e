// Whether a component of one dynamic type is a given type, remembered: dynamic_cast walks the class tree,
// and the game asks the same few questions every frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace eng {

class CastMemo {
public:
    // The answer to "is a `type` a `target`?": Known() once it was given. Null where the table is crowded;
    // the question is then worked out every time.
    struct Answer {
        const std::type_info* type = nullptr;
        std::uintptr_t target = 0;  // the target's type_info address, its lowest bit the answer

        bool Known() const { return type != nullptr; }
        bool Is() const { return (target & 1) != 0; }
        void Remember(const std::type_info& of, const std::type_info& as, bool is) {
            type = &of;
            target = reinterpret_cast<std::uintptr_t>(&as) | (is ? 1 : 0);
        }
    };

    static Answer* Find(const std::type_info& type, const std::type_info& target) {
        const auto t = reinterpret_cast<std::uintptr_t>(&type);
        const auto as = reinterpret_cast<std::uintptr_t>(&target);
        std::size_t at = ((t >> 4) ^ (as >> 4) * 0x9E3779B1u) & (SLOTS - 1);
        for (std::size_t probe = 0; probe < MAX_PROBES; ++probe, at = (at + 1) & (SLOTS - 1)) {
            Answer& a = table_[at];
            if (!a.Known() || (a.type == &type && (a.target & ~std::uintptr_t{1}) == as)) return &a;
        }
        return nullptr;
    }

private:
    // One table for every question, well above the pairs the game asks (a few hundred); each thread that
    // asks has its own, so it is kept to 16 kB.
    static constexpr std::size_t SLOTS = 1024;
    static constexpr std::size_t MAX_PROBES = SLOTS / 4;
    static_assert(alignof(std::type_info) >= 2, "the answer sits in the lowest bit of a type_info address");
    static thread_local Answer table_[SLOTS];
};

inline thread_local CastMemo::Answer CastMemo::table_[CastMemo::SLOTS];

}  // namespace eng
