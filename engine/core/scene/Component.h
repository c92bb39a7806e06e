// Base of behaviour attached to a game object, with the lifecycle hooks the frame loop calls.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/scene/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    // Kept beside the owner: game code asks for it all frame long.
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy. Kept as one flag, set again whenever any of the
    // four things it follows changes, so the frame's walks read one byte per component.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    // Lifecycle, in the order the loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger contacts, delivered after the physics step in which they began or ended.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // OnEnable has run and OnDisable has not since. A component may be enabled in an active object and
    // still not be running yet, while its object's activation reaches the components before it.
    bool isRunning() const { return enabledCalled_; }

    // A readable type name for the object listing ("Skirmora::BootScene").
    virtual std::string TypeName() const;

    // The per-frame hooks a component type defines. The loop walks only the components that define
    // each one: a scene is mostly tiles, UI rectangles and renderers that define none.
    enum Phase : std::uint8_t { START = 1, FIXED_UPDATE = 2, UPDATE = 4, LATE_UPDATE = 8, ALL_PHASES = 15 };
    template <class T>
    static constexpr std::uint8_t PhasesOf() {
        using Hook = void (Component::*)();
        std::uint8_t phases = 0;
        if constexpr (!std::is_same_v<decltype(&T::Start), Hook>) phases |= START;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) phases |= FIXED_UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) phases |= UPDATE;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) phases |= LATE_UPDATE;
        return phases;
    }

private:
    // Calls OnEnable or OnDisable when `run` differs from the last of them, joining or leaving the world's
    // hook lists just before.
    void SwitchRunning(bool run);
    // Works isActiveAndEnabled out again from the component and its object.
    void RefreshActiveAndEnabled();
    friend class GameObject;
    friend class World;
    friend struct WorldLists;  // the world's per-hook lists (World.cpp)
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;  // enabled_, not destroyed_, and the owner active in the hierarchy
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    std::uint8_t phases_ = ALL_PHASES;  // set by AddComponent from the concrete type
    // Where the world's lists hold it (every component, then the hook lists), so leaving is O(1).
    static constexpr std::uint32_t NOT_LISTED = ~0u;
    std::uint32_t worldSlots_[5] = {NOT_LISTED, NOT_LISTED, NOT_LISTED, NOT_LISTED, NOT_LISTED};
};

}  // namespace eng
