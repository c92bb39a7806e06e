// A loaded scene: its name and its root objects in creation order.
#pragma once
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    bool isLoaded() const { return loaded_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend void MarkUnloaded(Scene&);
    std::string name_;
    int handle_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace eng
