// Every live component in creation order, the destroy queue, and the lifecycle passes over them.
// Components created or switched on while a pass walks the list join the next pass; destroyed and
// switched-off ones are skipped.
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
    // A component joins the hook lists when its OnEnable is due and leaves them with OnDisable, so the
    // passes never visit switched-off components (pooled bullets, hidden screens). These set the flag.
    static void StartRunning(Component* c);
    static void StopRunning(Component* c);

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
