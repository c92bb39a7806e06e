// Lifecycle passes over the live components; the list is compacted only between passes.
#include "engine/core/scene/World.h"

#include <algorithm>

#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
std::vector<Component*> gComponents;
size_t gLive = 0;
bool gNeedsCompact = false;
int gWalking = 0;
std::vector<Ref<GameObject>> gDestroyObjects;
std::vector<Ref<Component>> gDestroyComponents;

void Compact() {
    if (!gNeedsCompact || gWalking > 0) return;
    gComponents.erase(std::remove(gComponents.begin(), gComponents.end(), nullptr), gComponents.end());
    gNeedsCompact = false;
}

template <class F>
void Walk(F&& f) {
    ++gWalking;
    const size_t n = gComponents.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = gComponents[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
    --gWalking;
    Compact();
}
}  // namespace

void World::Register(Component* c) {
    gComponents.push_back(c);
    ++gLive;
}

void World::Unregister(Component* c) {
    auto it = std::find(gComponents.begin(), gComponents.end(), c);
    if (it != gComponents.end()) {
        *it = nullptr;
        --gLive;
        gNeedsCompact = true;
    }
    Compact();
}

void World::RunStarts() {
    Walk([](Component* c) {
        if (!c->started_) {
            c->started_ = true;
            c->Start();
        }
    });
}

void World::RunFixedUpdate() {
    Walk([](Component* c) {
        if (c->started_) c->FixedUpdate();
    });
}

void World::RunUpdate() {
    Walk([](Component* c) {
        if (c->started_) c->Update();
    });
}

void World::RunLateUpdate() {
    Walk([](Component* c) {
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
