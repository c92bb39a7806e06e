// How the two local ad networks behave: per network and format the fill rate, load latency, load and
// show failures and skips, and how long a creative runs. Read from ads.json (or --ads FILE).
#pragma once
#include <optional>
#include <string>

namespace eng {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded"

struct AdFormatBehaviour {
    double fill = 1.0;               // chance that a load finds an ad
    double loadError = 0.0;          // chance that a load fails with a network error
    double loadSeconds = 2.0;        // seconds of local time from a load request to its result
    double showError = 0.0;          // chance that showing a loaded ad fails
    double skip = 0.0;               // chance that the viewer leaves a video before its end
    double videoSeconds = 6.0;       // length of a rewarded video (the countdown)
    double closeAfterSeconds = 3.0;  // seconds before an interstitial's close button appears
};

struct AdNetworkBehaviour {
    double initSeconds = 1.0;  // seconds from the start call to "initialised"
    AdFormatBehaviour banner;
    AdFormatBehaviour interstitial;
    AdFormatBehaviour rewarded;

    const AdFormatBehaviour& Of(AdFormat format) const;
};

struct AdsConfig {
    AdNetworkBehaviour adnet;     // the first network (units by id)
    AdNetworkBehaviour videonet;  // the second network (placements by name)

    // Parses the JSON text; on a problem returns none and names it (key and reason) in `error`.
    static std::optional<AdsConfig> Parse(const std::string& text, std::string& error);
    // Reads a file; none with `error` set when it cannot be read or parsed.
    static std::optional<AdsConfig> Load(const std::string& path, std::string& error);

    // The behaviour the networks use in this run (defaults until set).
    static AdsConfig& Current();
};

}  // namespace eng
