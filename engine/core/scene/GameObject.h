// A node of a scene: name, tag, layer, active flag, its transform and its components.
#pragma once
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/scene/CastMemo.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Transform.h"

namespace eng {

class Scene;
class CancellationToken;

class GameObject : public Object {
public:
    // Created as a root of the scene being built (or the active scene), or under `parent`.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // Removed at the end of this frame, children with it. Safe to call twice.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* object);
    // Moves the object's root to the persistent scene, which no single-mode load unloads.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& t) { tag_ = t; }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        if (l == layer_) return;
        layer_ = l;
        ++layerChanges_;
    }
    // Rises with every change of any object's layer (the physics looks at its colliders' layers then).
    static unsigned layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->phases_ = Component::PhasesOf<T>();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // dynamic_cast<T*>, with its answer remembered per dynamic type (CastMemo): lookups run every frame,
    // and a component that is not a T then costs a look in a table instead of a walk of its class tree.
    template <class T>
    static T* As(Component* c) {
        const std::type_info& type = typeid(*c);
        if constexpr (std::is_base_of_v<Component, T>)
            if (&type == &typeid(T)) return static_cast<T*>(c);
        CastMemo::Answer* answer = CastMemo::Find(type, typeid(T));
        if (answer && answer->Known()) return answer->Is() ? dynamic_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        if (answer) answer->Remember(type, typeid(T), t != nullptr);
        return t;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Cancelled when this object is destroyed; tasks and streams bound to it end then.
    CancellationToken GetCancellationTokenOnDestroy();

    // Hierarchy bookkeeping used by Transform::SetParent.
    void DetachFromParentOrScene();
    void AttachAsRoot();
    void OnHierarchyChanged();

private:
    friend class World;
    friend class SceneManager;
    explicit GameObject(const std::string& name);
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActivation();
    void UpdateActiveInHierarchy();
    void RunDestroyHooks();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline unsigned layerChanges_ = 0;
    bool activeSelf_ = true;
    // Kept up to date on every SetActive and parent change, before any enable or disable hook runs, so the
    // per-frame walks and the hooks themselves read it without climbing the hierarchy.
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<struct CancelState> destroyToken_;
};

}  // namespace eng
