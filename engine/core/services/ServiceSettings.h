// Where the local service layers keep their files and what the command line switched off; set once at
// start by the application, read by the ad, analytics and remote-configuration layers.
#pragma once
#include <string>

namespace eng {

struct ServiceSettings {
    // The data folder: analytics.jsonl, remote-config.json and its cached copy, ads.json.
    std::string dataDir;
    // The ad networks' behaviour file; empty means ads.json in the data folder.
    std::string adsFile;
    // --no-analytics: the analytics readiness check reports "not available".
    bool analyticsDisabled = false;

    static ServiceSettings& Current();
};

}  // namespace eng
