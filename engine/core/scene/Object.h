// Base of everything a weak handle can point at: a slot index plus a generation that outlives the object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // The live object in that slot, or nullptr once it has been destroyed (never the slot's next tenant).
    // Inline: every weak handle read goes through it.
    static Object* Resolve(ObjectId id) {
        if (id.index == 0 || id.index >= slotCount) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    template <class T>
    friend class Ref;
    // The object that got this id is still there. Only for ids objects were given (a handle's): their
    // slot is in the table, which never shrinks, so it needs no bounds check.
    static bool Alive(ObjectId id) { return slots[id.index].generation == id.generation; }
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // The slot table's storage as Object.cpp last left it; empty (zero) until the first object exists.
    static inline const Slot* slots = nullptr;
    static inline std::uint32_t slotCount = 0;
    static std::vector<Slot>& Table();
    static void Publish();
    ObjectId id_;
};

// A weak handle: reads as empty once the object it names is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) id_ = static_cast<const Object*>(p)->id();
    }
    // The generation alone tells: it rises as the object dies, so while it matches the slot still holds
    // the very object ptr_ points at (Resolve's answer, without reading the slot's pointer back).
    T* get() const { return (ptr_ && Object::Alive(id_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};

}  // namespace eng
