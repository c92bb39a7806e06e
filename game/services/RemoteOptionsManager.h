// One remote flag, "IsDummy", fetched from the remote-configuration layer for the environment "hoge".
// Nothing in the game starts it yet; it is complete so that a caller only has to call Initialize.
#pragma once
#include <memory>

#include "engine/core/scene/Component.h"
#include "engine/core/services/RemoteConfigSdk.h"

namespace Skirmora {

class RemoteOptionsManager : public eng::Component {
public:
    // Passed with each fetch; the service takes no attribute from this game.
    struct UserAttributes {};
    struct AppAttributes {};

    static constexpr const char* ENVIRONMENT_ID = "hoge";

    // Made on first use on a new object named after the class, kept across scene loads.
    static RemoteOptionsManager* Instance();

    void Initialize();
    bool IsDummy() const { return isDummy; }

    void OnDestroy() override;

private:
    void ApplyRemoteSettings(const eng::ConfigResponse& response);

    bool isDummy = false;
    std::unique_ptr<eng::RemoteConfigSdk> remoteConfig;
};

}  // namespace Skirmora
