// Game object lifetime: creation into a scene, activation hooks, deferred and immediate destruction.
#include "engine/core/scene/GameObject.h"

#include <algorithm>

#include "engine/core/async/Cancellation.h"
#include "engine/core/scene/RefSnapshot.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/scene/World.h"

namespace eng {

// Builds, activates and destroys the object tree, calling component hooks on the way. Activation
// takes two passes: the cached active flags are settled down the whole subtree, then
// RefreshActivation calls the hooks, which can therefore trust the flags. Destroy only queues,
// while DestroyImmediate runs the destroy hooks, unlinks the object and deletes it. Hooks may
// change the tree, so the walks that call them go over snapshots.
GameObject::GameObject(const std::string& name) : name_(name), transform_(*this) {}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto* go = new GameObject(name);
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        // No activation pass is needed, as the new object has no components yet; under an inactive
        // parent it simply starts inactive.
        go->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        go->AttachAsRoot();
    }
    return go;
}

GameObject::~GameObject() {
    // Each link is cut before the child is deleted, so a child's destructor cannot climb into this
    // half-destroyed parent. OnDisable and OnDestroy are not called from here; RunDestroyHooks has
    // to come first.
    auto children = transform_.children_;
    for (Transform* child : children) {
        child->parent_ = nullptr;
        delete &child->gameObject();
    }
    // Components go last-added first, as their owners expect to outlive them.
    while (!components_.empty()) components_.pop_back();
    if (destroyToken_) destroyToken_->Cancel();
}

void GameObject::AttachAsRoot() {
    Scene* target = SceneManager::SceneForNewObjects();
    scene_ = target;
    if (target) target->roots_.push_back(this);
}

// Leaves the object in neither a parent's list nor a scene's, so the caller must attach it again
// or delete it.
void GameObject::DetachFromParentOrScene() {
    if (Transform* p = transform_.parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform_), siblings.end());
        transform_.parent_ = nullptr;
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
        scene_ = nullptr;
    }
}

Scene* GameObject::scene() const {
    // Only roots store a scene, so the answer is found by climbing.
    const GameObject* root = this;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    return root->scene_;
}

void GameObject::UpdateActiveInHierarchy() {
    const Transform* parent = transform_.parent_;
    const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A child switched off by its own flag stays inactive when its parent is turned on, and the
    // walk stops there.
    if (active == activeInHierarchy_) return;  // the children's values follow from this one: unchanged too
    activeInHierarchy_ = active;
    for (auto& c : components_) c->RefreshActiveAndEnabled();
    for (Transform* child : transform_.children_) child->gameObject().UpdateActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->transform_ = &transform_;
    raw->RefreshActiveAndEnabled();
    // Stored before Awake runs, so GetComponent already finds it from inside that hook.
    components_.push_back(std::move(c));
    World::Register(raw);
    // On an inactive object Awake waits until RefreshActivation first finds the object active.
    if (activeInHierarchy() && !destroying_) {
        raw->awoken_ = true;
        raw->Awake();
        // The flag is read after Awake, which may have disabled the component or its object.
        if (raw->isActiveAndEnabled()) raw->SwitchRunning(true);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
    RefreshActivation();
}

void GameObject::OnHierarchyChanged() {
    UpdateActiveInHierarchy();
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const bool active = activeInHierarchy() && !destroying_;
    RefSnapshot<Component> snapshot;
    for (auto& c : components_) snapshot.Add(c.get());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Component* c = snapshot.Get(i);
        // A hook called earlier in this loop may have removed this component.
        if (!c || c->destroyed_) continue;
        // Awake runs once and does not need the component to be enabled; OnEnable does.
        if (active && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        c->SwitchRunning(active && c->enabled_);
    }
    RefSnapshot<GameObject> children;
    for (Transform* child : transform_.children_) children.Add(&child->gameObject());
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* child = children.Get(i)) child->RefreshActivation();
}

void GameObject::RunDestroyHooks() {
    // Set before any hook, so a Destroy call made from one is ignored and a component added by one
    // is not awakened.
    destroying_ = true;
    RefSnapshot<Component> snapshot;
    for (auto& c : components_) snapshot.Add(c.get());
    // Every component is stopped before the first OnDestroy, so that hook never runs beside a
    // sibling from the snapshot that has yet to get its OnDisable.
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Component* c = snapshot.Get(i);
        if (!c || c->destroyed_) continue;
        c->SwitchRunning(false);
    }
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        Component* c = snapshot.Get(i);
        if (!c || c->destroyed_) continue;
        c->destroyed_ = true;
        c->activeAndEnabled_ = false;
        // A component that never awoke, because its object was never active, gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
    }
    RefSnapshot<GameObject> children;
    for (Transform* child : transform_.children_) children.Add(&child->gameObject());
    for (std::size_t i = 0; i < children.size(); ++i)
        if (GameObject* child = children.Get(i); child && !child->destroying_) child->RunDestroyHooks();
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    World::QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (!component) return;
    World::QueueDestroy(component);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Tracks the object across its own hooks, which may delete it.
    Ref<GameObject> ref(object);
    if (!object->destroying_) object->RunDestroyHooks();
    if (!ref) return;  // a destroy hook already removed it
    // The destructor does not unlink the object, so skipping this would leave a dangling pointer
    // in the parent's or scene's list.
    object->DetachFromParentOrScene();
    delete object;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    Scene* persistent = SceneManager::PersistentScene();
    if (root->scene_ == persistent) return;
    root->DetachFromParentOrScene();
    // Set after detaching, which clears the scene; descendants follow because they look it up
    // through the root.
    root->scene_ = persistent;
    persistent->roots_.push_back(root);
}

CancellationToken GameObject::GetCancellationTokenOnDestroy() {
    // Created on first request and shared by later tokens; the destructor cancels it.
    if (!destroyToken_) destroyToken_ = std::make_shared<CancelState>();
    return CancellationToken(destroyToken_);
}

}  // namespace eng
