// Slot table behind weak handles; a slot's generation rises each time its object dies.
#include "engine/core/scene/Object.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Never freed: handles held by statics are still looked up while the process exits.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 is never used: a default ObjectId resolves to nothing
    return *slots;
}
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
}

Object::~Object() {
    auto& slot = Slots()[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    const auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const auto& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace eng
