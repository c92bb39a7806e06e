// Lifecycle passes over the live components; the list is compacted only between passes.
#include "engine/core/scene/World.h"

#include <algorithm>

#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
// Creation order, each: every component, and those with each per-frame hook. The start list holds
// every component with any hook, as Update waits for the component to have started.
std::vector<Component*> gComponents;
std::vector<Component*> gStarting, gFixed, gUpdating, gLate;
size_t gLive = 0;
bool gNeedsCompact = false;
int gWalking = 0;
std::vector<Ref<GameObject>> gDestroyObjects;
std::vector<Ref<Component>> gDestroyComponents;

std::vector<Component*>* const gPhaseLists[] = {&gStarting, &gFixed, &gUpdating, &gLate};
constexpr std::uint8_t gPhaseBits[] = {Component::ALL_PHASES, Component::FIXED_UPDATE, Component::UPDATE,
                                       Component::LATE_UPDATE};

void Compact() {
    if (!gNeedsCompact || gWalking > 0) return;
    std::erase(gComponents, nullptr);
    for (std::vector<Component*>* list : gPhaseLists) std::erase(*list, nullptr);
    gNeedsCompact = false;
}

// Clears c's entry, looking from the end: what goes first is mostly what came last (bullets, effects).
bool Clear(std::vector<Component*>& list, Component* c) {
    auto it = std::find(list.rbegin(), list.rend(), c);
    if (it == list.rend()) return false;
    *it = nullptr;
    return true;
}

template <class F>
void Walk(std::vector<Component*>& list, F&& f) {
    ++gWalking;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
    --gWalking;
    Compact();
}
}  // namespace

void World::Register(Component* c) {
    gComponents.push_back(c);
    for (size_t i = 0; i < std::size(gPhaseLists); ++i)
        if (c->phases_ & gPhaseBits[i]) gPhaseLists[i]->push_back(c);
    ++gLive;
}

void World::Unregister(Component* c) {
    if (Clear(gComponents, c)) {
        for (size_t i = 0; i < std::size(gPhaseLists); ++i)
            if (c->phases_ & gPhaseBits[i]) Clear(*gPhaseLists[i], c);
        --gLive;
        gNeedsCompact = true;
    }
    Compact();
}

void World::RunStarts() {
    Walk(gStarting, [](Component* c) {
        if (!c->started_) {
            c->started_ = true;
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
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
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
