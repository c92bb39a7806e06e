// Base of a scene component with one registered instance; a second one is ignored without a word.
#pragma once
#include <string>

#include "common/SingletonClass.h"
#include "engine/core/scene/GameObject.h"

namespace CommonLibrary {

template <typename T>
class SingletonComponent : public eng::Component {
public:
    // The registered instance, or nullptr; never creates one.
    static T* Instance() { return instance_.get(); }

    // Makes a run-long instance on a new object named after T, unless one is registered.
    static void CreateInstance() {
        if (instance_) return;
        auto* go = eng::GameObject::Create(SingletonClass<T>::FullTypeName());
        T* made = go->template AddComponent<T>();
        instance_ = made;
        eng::GameObject::DontDestroyOnLoad(go);
    }

    void Awake() override {
        if (!instance_) instance_ = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    static inline eng::Ref<T> instance_;
};

}  // namespace CommonLibrary
