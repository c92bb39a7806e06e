// Every live component in creation order, the destroy queue, and the lifecycle passes over them.
// Components created while a pass walks the list join the next pass; destroyed ones are skipped.
#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Component;
class GameObject;

class World {
public:
    static void Register(Component* c);
    static void Unregister(Component* c);

    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();

    static void QueueDestroy(GameObject* object);
    static void QueueDestroy(Component* component);
    // End of frame: queued objects and components go.
    static void FlushDestroyed();

    // Every component in creation order; destroyed ones read as nullptr until the list is compacted.
    static const std::vector<Component*>& AllComponents();
    static std::size_t LiveComponentCount();
};

}  // namespace eng
