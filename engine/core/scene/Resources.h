// Built-in resources: object templates (C++ factories) and shared assets, both registered by name.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class GameObject;
class Transform;

class Resources {
public:
    using Factory = std::function<GameObject*(Transform* parent)>;
    static void RegisterTemplate(const std::string& name, Factory factory);
    static bool HasTemplate(const std::string& name);
    // Builds the template under `parent` with its authored local placement; nullptr (and an error line)
    // for a name nobody registered.
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);

    // Assets are loaded at most once, on first request, and then shared.
    template <class T>
    static void RegisterAsset(const std::string& name, std::function<std::shared_ptr<T>()> loader) {
        Assets()[name] = Entry{[loader] { return std::static_pointer_cast<void>(loader()); }, nullptr};
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        auto it = Assets().find(name);
        if (it == Assets().end()) return nullptr;
        if (!it->second.loaded) it->second.loaded = it->second.loader();
        return std::static_pointer_cast<T>(it->second.loaded);
    }
    static void UnloadAssetsForTests();

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> loader;
        std::shared_ptr<void> loaded;
    };
    static std::map<std::string, Entry>& Assets();
};

}  // namespace eng
