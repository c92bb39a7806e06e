// The remote-configuration service layer, served locally: a fetch for an environment id reads
// remote-config.json in the data folder (origin "remote") and keeps a copy of what it found; when the
// file is missing or has nothing for the environment the kept copy serves (origin "cached"), else the
// defaults (origin "default").
#pragma once
#include <functional>
#include <string>

#include "engine/core/base/Trace.h"

namespace eng {

enum class ConfigOrigin { Default, Cached, Remote };
const char* ConfigOriginName(ConfigOrigin origin);  // "default", "cached", "remote"

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

class RemoteConfigSdk {
public:
    static constexpr const char* FILE_NAME = "remote-config.json";
    static constexpr const char* CACHE_NAME = "remote-config.cached.json";

    explicit RemoteConfigSdk(std::string folder) : folder_(std::move(folder)) {}

    void SetEnvironmentId(std::string id) { environmentId_ = std::move(id); }
    // Runs once per fetch, on the main thread, after the values are in place.
    std::function<void(const ConfigResponse&)> fetchCompleted;

    // remote-config.json maps environment ids to their settings: {"hoge": {"IsDummy": true}}.
    // The attributes are the caller's records; this service reads none of their fields.
    template <class UserAttributes, class AppAttributes>
    void FetchConfigs(const UserAttributes&, const AppAttributes&) {
        Fetch();
    }
    // The fetched application setting, or `fallback` when it is missing or not a boolean.
    bool GetBool(const std::string& key, bool fallback = false) const;

private:
    void Fetch();
    std::string folder_;
    std::string environmentId_;
    Json settings_ = Json::object();
};

}  // namespace eng
