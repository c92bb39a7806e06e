// Template and asset registries.
#include "engine/core/scene/Resources.h"

#include "engine/core/base/Log.h"
#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
// The map is built on the first call, so a registration made during static initialisation in
// another file still finds it ready.
std::map<std::string, Resources::Factory>& Templates() {
    static std::map<std::string, Resources::Factory> t;
    return t;
}
}  // namespace

std::map<std::string, Resources::Entry>& Resources::Assets() {
    static std::map<std::string, Entry> a;
    return a;
}

void Resources::RegisterTemplate(const std::string& name, Factory factory) {
    Templates()[name] = std::move(factory);
}
bool Resources::HasTemplate(const std::string& name) { return Templates().count(name) > 0; }

// Lookup uses find, so asking for an unknown name adds no empty factory to the map.
GameObject* Resources::Instantiate(const std::string& name, Transform* parent) {
    auto it = Templates().find(name);
    if (it == Templates().end()) {
        Log::Error("no built-in template named \"" + name + "\"");
        return nullptr;
    }
    return it->second(parent);
}

void Resources::UnloadAssetsForTests() {
    // Entries and their loaders stay, so the next Load of a name runs its loader again.
    for (auto& [name, entry] : Assets()) entry.loaded.reset();
}

}  // namespace eng
