// The consent step's object and its two entry points.
#include "services/ATTManager.h"

#include "engine/core/base/Log.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"

namespace CommonLibrary {
namespace {
// Keeps one consent object for the run and passes completion on to callbacks. Instance creates the
// object from its template, so RegisterTemplate has to run first; if creation fails it logs and
// returns null, and the next call tries again.
eng::Ref<ATTManager> gInstance;
}

void ATTManager::RegisterTemplate() {
    eng::Resources::RegisterTemplate("ATTManager", [](eng::Transform* parent) {
        auto* root = eng::GameObject::Create("ATTManager", parent);
        root->AddComponent<ATTManager>();
        return root;
    });
}

ATTManager* ATTManager::Instance() {
    if (!gInstance) {
        eng::GameObject* go = eng::Resources::Instantiate("ATTManager");
        if (!go) {
            eng::Log::Error("CommonLibrary::ATTManager is nothing");
            return nullptr;
        }
        go->SetName("ATTManager");
        eng::GameObject::DontDestroyOnLoad(go);
        gInstance = go->GetComponent<ATTManager>();
    }
    return gInstance.get();
}

void ATTManager::OnDestroy() {
    // Destroying some other copy leaves the registered instance in place.
    if (gInstance.get() == this) gInstance = nullptr;
}

void ATTManager::Initialize(std::function<void()> onCompleted) {
    // An empty callback is skipped, since calling an empty std::function throws.
    if (onCompleted) onCompleted();
}

void ATTManager::OnTrackingAnswered() {
    // Does nothing while no handler is set.
    if (onIOSCompleted) onIOSCompleted();
}

}  // namespace CommonLibrary
