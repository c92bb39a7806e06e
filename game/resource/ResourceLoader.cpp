// Recording, counting and releasing of the loader's resources.
#include "resource/ResourceLoader.h"

#include <algorithm>

namespace Skirmora {
namespace {
// Keeps two lists under the same resource address: the object recorded by the first load, and the
// number of loads not yet released. LoadAsset records and then counts; Release counts down and
// gives the object back to the asset store. Lookups are linear searches that stop at the first
// match, so an address must appear once in a list.
template <class V>
auto Find(std::vector<std::pair<std::string, V>>& list, const std::string& key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}
template <class V>
auto Find(const std::vector<std::pair<std::string, V>>& list, const std::string& key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
}
}  // namespace

void ResourceLoader::RecordLoaded(const std::string& resourceName, std::shared_ptr<void> object) {
    // A repeat load keeps the first object; the newly passed pointer is dropped.
    if (Find(loadedDict, resourceName) == loadedDict.end())
        loadedDict.emplace_back(resourceName, std::move(object));
}

void ResourceLoader::CountLoad(const std::string& resourceName) {
    auto it = Find(referenceCounterDict, resourceName);
    if (it == referenceCounterDict.end()) {
        referenceCounterDict.emplace_back(resourceName, 0);
        it = std::prev(referenceCounterDict.end());
    }
    it->second += 1;
}

void ResourceLoader::Release(const std::string& resourceName, bool isForceRelease) {
    if (!isForceRelease) {
        auto count = Find(referenceCounterDict, resourceName);
        if (count == referenceCounterDict.end()) return;
        // With a count of 2, the first release leaves 1 and returns, the second reaches 0 and goes
        // on. The entry stays, so ReferenceCount then gives 0, not nullptr.
        count->second -= 1;
        if (count->second > 0) return;
    }
    auto loaded = Find(loadedDict, resourceName);
    if (loaded == loadedDict.end()) return;
    // Moved out first because erase destroys the entry and invalidates the iterator.
    std::shared_ptr<void> object = std::move(loaded->second);
    loadedDict.erase(loaded);
    eng::AssetStore::Release(object);
}

void ResourceLoader::ReleaseAll() {
    auto loaded = std::move(loadedDict);
    loadedDict.clear();
    referenceCounterDict.clear();
    for (auto& [name, object] : loaded) eng::AssetStore::Release(object);
}

std::string ResourceLoader::GetDebugLogs() const {
    std::string text = "[LoadedData]\n";
    for (const auto& [name, object] : loadedDict) text += name + "\n";
    text += "\n";
    text += "[ReferenceCount]\n";
    for (const auto& [name, count] : referenceCounterDict)
        text += name + " : " + std::to_string(count) + "\n";
    return text;
}

bool ResourceLoader::IsLoaded(const std::string& resourceName) const {
    return Find(loadedDict, resourceName) != loadedDict.end();
}

// The pointer leads into the vector, so adding a new address or calling ReleaseAll can invalidate
// it.
const int* ResourceLoader::ReferenceCount(const std::string& resourceName) const {
    auto it = Find(referenceCounterDict, resourceName);
    return it == referenceCounterDict.end() ? nullptr : &it->second;
}

}  // namespace Skirmora
