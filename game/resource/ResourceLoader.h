// The app-wide loader of resources by address: remembers the first object loaded for each address and
// counts the loads of each address that have not been released.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/SingletonClass.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/async/Cancellation.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

// What a load hands back: for a component type, the component on the loaded template (empty when the
// template has none, and once the template is released); for anything else, the asset itself.
template <class T>
using ResourceResult =
    std::conditional_t<std::is_base_of_v<eng::Component, T>, eng::Ref<T>, std::shared_ptr<T>>;

class ResourceLoader : public CommonLibrary::SingletonClass<ResourceLoader> {
public:
    ResourceLoader() = default;

    // Cancelled when `lifeObj` is destroyed (never, for none).
    template <class T>
    eng::Task<ResourceResult<T>> LoadAsset(eng::GameObject* lifeObj, std::string resourceName) {
        eng::CancellationToken token =
            lifeObj ? lifeObj->GetCancellationTokenOnDestroy() : eng::CancellationToken{};
        return LoadAsset<T>(std::move(resourceName), token);
    }

    // The asset store is asked on every call; a failed or cancelled load records and counts nothing.
    template <class T>
    eng::Task<ResourceResult<T>> LoadAsset(std::string resourceName, eng::CancellationToken token) {
        if constexpr (std::is_base_of_v<eng::Component, T>) {
            std::shared_ptr<eng::ObjectTemplate> templateObj =
                co_await eng::AssetStore::Load<eng::ObjectTemplate>(resourceName, token);
            RecordLoaded(resourceName, templateObj);
            ResourceResult<T> result(templateObj->GetComponent<T>());
            CountLoad(resourceName);
            co_return result;
        } else {
            std::shared_ptr<T> asset = co_await eng::AssetStore::Load<T>(resourceName, token);
            RecordLoaded(resourceName, asset);
            CountLoad(resourceName);
            co_return asset;
        }
    }

    // Unforced: one load fewer, and the recorded object goes once none remain. Forced: the recorded
    // object goes whatever the count, which stays as it is.
    void Release(const std::string& resourceName, bool isForceRelease);
    void ReleaseAll();
    std::string GetDebugLogs() const;

    bool IsLoaded(const std::string& resourceName) const;
    // The count of the address, or nullptr when it has never been counted.
    const int* ReferenceCount(const std::string& resourceName) const;

private:
    void RecordLoaded(const std::string& resourceName, std::shared_ptr<void> object);
    void CountLoad(const std::string& resourceName);

    // Kept in the order addresses were first added, which is the order the debug text lists them in.
    std::vector<std::pair<std::string, std::shared_ptr<void>>> loadedDict;
    std::vector<std::pair<std::string, int>> referenceCounterDict;
};

}  // namespace Skirmora
