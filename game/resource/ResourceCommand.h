// The handle an owner keeps for one resource address while it uses that resource.
#pragma once
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "resource/ResourceLoader.h"
#include "resource/ResourceType.h"

namespace Skirmora {

// T is what the caller wants back: an asset type, eng::ObjectTemplate, or a component type carried by
// a template. A command holds only its address; the loader keeps the record and the count.
template <class T>
class ResourceCommand {
public:
    explicit ResourceCommand(std::string name) : resourceName(std::move(name)) {}

    // The address is the first argument as text for Chara, Bullet and Field, and empty for any other
    // type. A Chara, Bullet or Field command without an argument has nothing to name, and throws.
    template <class... Args>
    ResourceCommand(ResourceType resourceType, const Args&... args) {
        if (resourceType != ResourceType::Chara && resourceType != ResourceType::Bullet &&
            resourceType != ResourceType::Field)
            return;
        if constexpr (sizeof...(Args) == 0) {
            throw std::invalid_argument("a resource command of this type needs its name as an argument");
        } else {
            resourceName = FirstAsText(args...);
        }
    }

    const std::string& ResourceName() const { return resourceName; }

    eng::Task<ResourceResult<T>> Load(eng::GameObject* lifeObj) const {
        return ResourceLoader::Instance()->LoadAsset<T>(lifeObj, resourceName);
    }
    void Release(bool isForceRelease) const {
        ResourceLoader::Instance()->Release(resourceName, isForceRelease);
    }

private:
    template <class First, class... Rest>
    static std::string FirstAsText(const First& first, const Rest&...) {
        std::ostringstream text;
        text << first;
        return text.str();
    }

    std::string resourceName;
};

}  // namespace Skirmora
