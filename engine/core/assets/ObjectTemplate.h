// A scene-object template loaded by address: it builds fresh copies, and keeps one switched-off
// prototype so that code can look at the components the template carries before making a copy.
#pragma once
#include <functional>
#include <string>

#include "engine/core/scene/GameObject.h"

namespace eng {

class ObjectTemplate {
public:
    // Builds one copy under `parent` (none: at the top of the scene being built) with its authored local
    // placement, and returns its root.
    using Factory = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate(std::string name, Factory build);
    // Destroys the prototype, if one was made; copies already made are the scene's.
    ~ObjectTemplate();
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;

    const std::string& name() const { return name_; }

    // A new, active copy under `parent`.
    GameObject* Instantiate(Transform* parent = nullptr) const;

    // The prototype: a copy built once under a switched-off holder in the persistent scene, so its
    // components are never woken and never updated. Built again if a reset took it away.
    GameObject* Prototype();

    // The component of type C on the prototype's root, or nullptr when the template has none.
    template <class C>
    C* GetComponent() {
        GameObject* p = Prototype();
        return p ? p->GetComponent<C>() : nullptr;
    }

    // A new copy of the template whose prototype carries `onPrototype` (a component handed out by
    // GetComponent); nullptr when the component is not on a live prototype.
    static GameObject* InstantiateFrom(const Component* onPrototype, Transform* parent = nullptr);

private:
    std::string name_;
    Factory build_;
    Ref<GameObject> prototype_;
};

}  // namespace eng
