// Reading the remote file, keeping the last good copy (written atomically) and falling back to it.
#include "engine/core/services/RemoteConfigSdk.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace eng {
namespace {
// Returns none alike for a file that cannot be opened, bad JSON, a root that is not an object, and
// nesting past 16, so Fetch can treat them all as "nothing there" and move on to the next source.
std::optional<Json> ReadObject(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    int deepest = 0;
    Json j = Json::parse(
        ss.str(),
        [&](int depth, Json::parse_event_t, Json&) {
            deepest = std::max(deepest, depth);
            return true;
        },
        false);
    if (j.is_discarded() || !j.is_object() || deepest > 16) return std::nullopt;
    return j;
}
}  // namespace

const char* ConfigOriginName(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Default:
            return "default";
        case ConfigOrigin::Cached:
            return "cached";
        case ConfigOrigin::Remote:
            return "remote";
    }
    return "default";
}

// Tries the remote file, then the kept copy, then leaves the settings empty. An empty folder skips
// both files, so the origin stays Default.
void RemoteConfigSdk::Fetch() {
    const std::filesystem::path folder(folder_);
    ConfigResponse response;
    // Cleared first, so values from an earlier fetch cannot survive one that finds nothing.
    settings_ = Json::object();
    auto remote = folder_.empty() ? std::nullopt : ReadObject(folder / FILE_NAME);
    if (remote && remote->contains(environmentId_) && (*remote)[environmentId_].is_object()) {
        settings_ = (*remote)[environmentId_];
        response.requestOrigin = ConfigOrigin::Remote;
        // Kept for the next start without the remote file: a temporary file renamed over the old copy.
        const Json kept{{"environment", environmentId_}, {"settings", settings_}};
        const auto temp = folder / (std::string(CACHE_NAME) + ".tmp");
        {
            // The inner scope closes the stream, and so flushes it, before the rename puts the
            // file in place.
            std::ofstream out(temp, std::ios::trunc);
            out << kept.dump();
        }
        // With an error code the rename does not throw; if it fails, this run still uses the
        // settings just read.
        std::error_code ec;
        std::filesystem::rename(temp, folder / CACHE_NAME, ec);
    } else if (auto cached = folder_.empty() ? std::nullopt : ReadObject(folder / CACHE_NAME);
               cached && cached->value("environment", "") == environmentId_ && cached->contains("settings") &&
               (*cached)["settings"].is_object()) {
        settings_ = (*cached)["settings"];
        response.requestOrigin = ConfigOrigin::Cached;
    }
    Trace::Emit("remote_config", {{"origin", ConfigOriginName(response.requestOrigin)}});
    if (fetchCompleted) fetchCompleted(response);
}

// There is no conversion: a setting stored as 1 or "true" gives `fallback`, as a missing key does.
bool RemoteConfigSdk::GetBool(const std::string& key, bool fallback) const {
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace eng
