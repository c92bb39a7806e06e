// ads.json: {"adnet": {"initSeconds": 1, "rewarded": {"fill": 0.5, ...}}, "videonet": {...}}; every key
// is optional, an unknown one or a value out of range is refused with its name.
#include "engine/core/services/AdsConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace eng {
namespace {
using nlohmann::json;

// Copies one optional number into `out`. A missing key leaves the default already there and counts
// as success; a present value must lie between 0 and `max`, both ends included. The message knows
// two ceilings, 1 for chances and 3600 for seconds, so a caller with another `max` needs its own
// text here.
bool ReadNumber(const json& obj, const std::string& where, const char* key, double& out, double max,
                std::string& error) {
    if (!obj.contains(key)) return true;
    const json& v = obj[key];
    // The type test comes first because get<double> throws on a string or null. With max 1, a fill
    // of 1.5 is refused as "adnet.rewarded.fill must be a number from 0 to 1".
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > max) {
        error = where + "." + key + " must be a number from 0 to " + (max == 1 ? "1" : "3600");
        return false;
    }
    out = v.get<double>();
    return true;
}

// Refuses a misspelt key, which would otherwise leave the default in force unnoticed. It also
// establishes that `obj` is an object, so it runs before the values are read.
bool OnlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> keys,
              std::string& error) {
    if (!obj.is_object()) {
        error = where + " must be an object";
        return false;
    }
    // The default json type keeps its keys sorted, so of several unknown ones the alphabetically
    // first is named.
    for (const auto& [key, value] : obj.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) {
            error = where + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

bool ReadFormat(const json& obj, const std::string& where, AdFormatBehaviour& f, std::string& error) {
    if (!OnlyKeys(
            obj, where,
            {"fill", "loadError", "loadSeconds", "showError", "skip", "videoSeconds", "closeAfterSeconds"},
            error))
        return false;
    // The chain stops at the first bad value, so `error` names that one; fields read before it are
    // already changed in `f`.
    return ReadNumber(obj, where, "fill", f.fill, 1, error) &&
           ReadNumber(obj, where, "loadError", f.loadError, 1, error) &&
           ReadNumber(obj, where, "loadSeconds", f.loadSeconds, 3600, error) &&
           ReadNumber(obj, where, "showError", f.showError, 1, error) &&
           ReadNumber(obj, where, "skip", f.skip, 1, error) &&
           ReadNumber(obj, where, "videoSeconds", f.videoSeconds, 3600, error) &&
           ReadNumber(obj, where, "closeAfterSeconds", f.closeAfterSeconds, 3600, error);
}

// Sections left out keep the defaults in `n`. The growing `where` path gives nested errors their
// full name, such as "videonet.banner.skip".
bool ReadNetwork(const json& obj, const std::string& where, AdNetworkBehaviour& n, std::string& error) {
    if (!OnlyKeys(obj, where, {"initSeconds", "banner", "interstitial", "rewarded"}, error)) return false;
    if (!ReadNumber(obj, where, "initSeconds", n.initSeconds, 3600, error)) return false;
    if (obj.contains("banner") && !ReadFormat(obj["banner"], where + ".banner", n.banner, error))
        return false;
    if (obj.contains("interstitial") &&
        !ReadFormat(obj["interstitial"], where + ".interstitial", n.interstitial, error))
        return false;
    if (obj.contains("rewarded") && !ReadFormat(obj["rewarded"], where + ".rewarded", n.rewarded, error))
        return false;
    return true;
}
}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumerators, which is treated as a banner.
    return "banner";
}

const AdFormatBehaviour& AdNetworkBehaviour::Of(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return banner;
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Rewarded:
            return rewarded;
    }
    return banner;
}

std::optional<AdsConfig> AdsConfig::Parse(const std::string& text, std::string& error) {
    // A depth limit keeps a hostile file from exhausting the stack; the real file is three levels deep.
    int depth = 0;
    // The depth drops again as the parser leaves nested values, so a flag, not the last depth,
    // records that the limit was passed.
    bool tooDeep = false;
    json root = json::parse(
        text,
        [&](int d, json::parse_event_t, json&) {
            depth = d;
            if (depth > 8) tooDeep = true;
            return true;
        },
        false);
    if (tooDeep) {
        error = "nested too deeply";
        return std::nullopt;
    }
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // Starts from the built-in defaults, so an empty object is a valid file. On a later error this
    // half-filled config is dropped and the caller gets none.
    AdsConfig config;
    if (!OnlyKeys(root, "ads", {"adnet", "videonet"}, error)) return std::nullopt;
    if (root.contains("adnet") && !ReadNetwork(root["adnet"], "adnet", config.adnet, error))
        return std::nullopt;
    if (root.contains("videonet") && !ReadNetwork(root["videonet"], "videonet", config.videonet, error))
        return std::nullopt;
    return config;
}

std::optional<AdsConfig> AdsConfig::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto config = Parse(ss.str(), error);
    // Puts the path in front, as in "ads.json: not valid JSON", which is also what an empty file
    // gives.
    if (!config) error = path + ": " + error;
    return config;
}

AdsConfig& AdsConfig::Current() {
    static AdsConfig config;
    return config;
}

}  // namespace eng
