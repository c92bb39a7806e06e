// Fetching the remote flag; only a remote or cached answer changes it.
#include "services/RemoteOptionsManager.h"

#include "common/SingletonClass.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/services/ServiceSettings.h"

namespace Skirmora {
namespace {
// Keeps one component alive across scene loads and lets it fetch a single flag. Initialize creates
// the layer and starts a fetch, and the layer's completion handler passes the answer to
// ApplyRemoteSettings. Until an answer is accepted, the flag stays false.
eng::Ref<RemoteOptionsManager> gInstance;
}

RemoteOptionsManager* RemoteOptionsManager::Instance() {
    if (!gInstance) {
        auto* go =
            eng::GameObject::Create(CommonLibrary::SingletonClass<RemoteOptionsManager>::FullTypeName());
        eng::GameObject::DontDestroyOnLoad(go);
        gInstance = go->AddComponent<RemoteOptionsManager>();
    }
    return gInstance.get();
}

void RemoteOptionsManager::OnDestroy() {
    // Only the registered component clears the handle, so destroying another copy leaves the
    // current one reachable.
    if (gInstance.get() == this) gInstance = nullptr;
}

void RemoteOptionsManager::Initialize() {
    remoteConfig = std::make_unique<eng::RemoteConfigSdk>(eng::ServiceSettings::Current().dataDir);
    remoteConfig->SetEnvironmentId(ENVIRONMENT_ID);
    // Set before the fetch starts, so that even an immediate answer finds its handler.
    remoteConfig->fetchCompleted = [this](const eng::ConfigResponse& r) { ApplyRemoteSettings(r); };
    remoteConfig->FetchConfigs(UserAttributes{}, AppAttributes{});
}

void RemoteOptionsManager::ApplyRemoteSettings(const eng::ConfigResponse& response) {
    if (response.requestOrigin == eng::ConfigOrigin::Default) return;
    isDummy = remoteConfig->GetBool("IsDummy", false);
}

}  // namespace Skirmora
