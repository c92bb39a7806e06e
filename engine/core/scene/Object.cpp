// Slot table behind weak handles; a slot's generation rises each time its object dies.
#include "engine/core/scene/Object.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
}  // namespace

// Never freed: handles held by statics are still looked up while the process exits.
std::vector<Object::Slot>& Object::Table() {
    static auto* table =
        new std::vector<Slot>(1);  // slot 0 is never used: a default ObjectId resolves to nothing
    return *table;
}

// Resolve reads the table through these, so it needs no guard for the table's first use.
void Object::Publish() {
    const auto& table = Table();
    slots = table.data();
    slotCount = static_cast<std::uint32_t>(table.size());
}

Object::Object() {
    auto& table = Table();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
        Publish();
    }
    table[index].object = this;
    id_ = {index, table[index].generation};
}

Object::~Object() {
    auto& slot = Table()[id_.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(id_.index);
}

}  // namespace eng
