// Lifecycle passes over the live components; the list is compacted only between passes.
#include "engine/core/scene/World.h"

#include <algorithm>

#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
// Every component in creation order, and the running ones (enabled on an active object) with each
// per-frame hook, in the order they were switched on. The start list holds every running component with
// any hook that has not started yet, as Update waits for the component to have started; a component
// leaves it with its Start, so a steady frame walks none.
std::vector<Component*> gComponents;
std::vector<Component*> gStarting, gFixed, gUpdating, gLate;
size_t gLive = 0;
bool gNeedsCompact = false;
int gWalking = 0;
std::vector<Ref<GameObject>> gDestroyObjects;
std::vector<Ref<Component>> gDestroyComponents;

// List 0 holds every component; lists 1–4 those with any of the hooks in gListHooks. A component keeps
// its slot in each.
std::vector<Component*>* const gLists[] = {&gComponents, &gStarting, &gFixed, &gUpdating, &gLate};
constexpr std::uint8_t gListHooks[] = {0, Component::ALL_PHASES, Component::FIXED_UPDATE, Component::UPDATE,
                                       Component::LATE_UPDATE};
bool gListHasGaps[std::size(gLists)] = {};
}  // namespace

struct WorldLists {
    static void List(Component* c, std::size_t k) {
        if (c->worldSlots_[k] != Component::NOT_LISTED) return;
        c->worldSlots_[k] = static_cast<std::uint32_t>(gLists[k]->size());
        gLists[k]->push_back(c);
    }
    // The slot turns null at once (walks skip it); the list closes up after the current walk.
    static void Unlist(Component* c, std::size_t k) {
        const std::uint32_t slot = c->worldSlots_[k];
        if (slot == Component::NOT_LISTED) return;
        std::vector<Component*>& list = *gLists[k];
        if (slot < list.size() && list[slot] == c) list[slot] = nullptr;
        c->worldSlots_[k] = Component::NOT_LISTED;
        gListHasGaps[k] = true;
        gNeedsCompact = true;
    }
    static bool InWorld(const Component* c) { return c->worldSlots_[0] != Component::NOT_LISTED; }
    // Closes the gaps left by components that went, between walks only, and tells the rest their slots.
    static void Compact() {
        if (!gNeedsCompact || gWalking > 0) return;
        for (std::size_t k = 0; k < std::size(gLists); ++k) {
            if (!gListHasGaps[k]) continue;
            std::vector<Component*>& list = *gLists[k];
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i]->worldSlots_[k] = static_cast<std::uint32_t>(i);
            gListHasGaps[k] = false;
        }
        gNeedsCompact = false;
    }
};

namespace {
template <class F>
void Walk(std::vector<Component*>& list, F&& f) {
    ++gWalking;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
    --gWalking;
    WorldLists::Compact();
}
}  // namespace

void World::Register(Component* c) {
    WorldLists::List(c, 0);
    ++gLive;
}

void World::Unregister(Component* c) {
    if (!WorldLists::InWorld(c)) return;
    for (std::size_t k = 0; k < std::size(gLists); ++k) WorldLists::Unlist(c, k);
    --gLive;
}

void World::StartRunning(Component* c) {
    c->enabledCalled_ = true;
    if (!WorldLists::InWorld(c)) return;  // not (or no longer) in the world
    for (std::size_t k = 1; k < std::size(gLists); ++k)
        if ((c->phases_ & gListHooks[k]) && (k != 1 || !c->started_)) WorldLists::List(c, k);
}

void World::StopRunning(Component* c) {
    c->enabledCalled_ = false;
    for (std::size_t k = 1; k < std::size(gLists); ++k) WorldLists::Unlist(c, k);
}

void World::RunStarts() {
    Walk(gStarting, [](Component* c) {
        if (!c->started_) {
            c->started_ = true;
            WorldLists::Unlist(c, 1);
            if (c->phases_ & Component::START) c->Start();
        }
    });
}

void World::RunFixedUpdate() {
    Walk(gFixed, [](Component* c) {
        if (c->started_) c->FixedUpdate();
    });
}

void World::RunUpdate() {
    Walk(gUpdating, [](Component* c) {
        if (c->started_) c->Update();
    });
}

void World::RunLateUpdate() {
    Walk(gLate, [](Component* c) {
        if (c->started_) c->LateUpdate();
    });
}

void World::QueueDestroy(GameObject* object) { gDestroyObjects.emplace_back(object); }
void World::QueueDestroy(Component* component) { gDestroyComponents.emplace_back(component); }

void World::FlushDestroyed() {
    // Destroy hooks may queue more objects; keep going until the queue is empty.
    // The batches borrow spare buffers and hand them back, so the queues keep their capacity across frames;
    // a nested flush finds the spares taken and simply allocates its own.
    static std::vector<Ref<Component>> spareComponents;
    static std::vector<Ref<GameObject>> spareObjects;
    while (!gDestroyObjects.empty() || !gDestroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(spareComponents);
        components.swap(gDestroyComponents);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& owner = c->gameObject();
            auto& list = owner.components_;
            c->SwitchRunning(false);
            c->OnDestroy();
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        components.clear();
        if (spareComponents.capacity() < components.capacity()) spareComponents.swap(components);
        std::vector<Ref<GameObject>> objects;
        objects.swap(spareObjects);
        objects.swap(gDestroyObjects);
        for (auto& ref : objects) {
            if (GameObject* o = ref.get()) GameObject::DestroyImmediate(o);
        }
        objects.clear();
        if (spareObjects.capacity() < objects.capacity()) spareObjects.swap(objects);
    }
}

const std::vector<Component*>& World::AllComponents() { return gComponents; }
std::size_t World::LiveComponentCount() { return gLive; }

}  // namespace eng
