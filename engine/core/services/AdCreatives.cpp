// Reading the generated creatives file.
#include "engine/core/services/AdCreatives.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"

namespace eng {
namespace {
// Turns the creatives JSON into a list that is safe to index. All reads the file once and hands
// its text to Parse, which skips entries of the wrong shape and keeps default values for fields of
// the wrong type. If nothing usable is left, All puts in one built-in card, so callers that pick
// an entry by index always find one.
Color ColorOf(const nlohmann::json& j, const char* key, Color fallback) {
    if (!j.contains(key) || !j[key].is_string()) return fallback;
    return Color::FromHex(j[key].get<std::string>()).value_or(fallback);
}
// The contains check comes first because operator[] on a const json requires the key to exist.
std::string TextOf(const nlohmann::json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
}  // namespace

std::vector<AdCreative> AdCreatives::Parse(const std::string& text) {
    std::vector<AdCreative> out;
    // With exceptions off, bad text yields a discarded value. The empty text All passes for a
    // missing file ends here too.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("creatives") ||
        !root["creatives"].is_array())
        return out;
    for (const auto& c : root["creatives"]) {
        if (!c.is_object() || !c.contains("frames") || !c["frames"].is_array()) continue;
        AdCreative creative{TextOf(c, "id"), TextOf(c, "kind"), {}};
        for (const auto& f : c["frames"]) {
            if (!f.is_object()) continue;
            AdCreativeFrame frame;
            // A length of 0.05 or less keeps the default 1.0, so a clip cannot flip its frame on
            // nearly every update.
            if (f.contains("seconds") && f["seconds"].is_number() && f["seconds"].get<double>() > 0.05)
                frame.seconds = f["seconds"].get<double>();
            frame.headline = TextOf(f, "headline");
            frame.body = TextOf(f, "body");
            frame.shape = TextOf(f, "shape");
            frame.background = ColorOf(f, "background", frame.background);
            frame.accent = ColorOf(f, "accent", frame.accent);
            creative.frames.push_back(std::move(frame));
        }
        if (!creative.frames.empty()) out.push_back(std::move(creative));
    }
    return out;
}

const std::vector<AdCreative>& AdCreatives::All() {
    // Built on the first call and unchanged afterwards, so pointers to its entries stay valid for
    // overlays.
    static const std::vector<AdCreative> all = [] {
        std::ifstream in(AssetPaths::Path("ads/creatives.json"));
        std::stringstream ss;
        if (in) ss << in.rdbuf();
        auto list = Parse(ss.str());
        if (list.empty()) {
            Log::Error("ads/creatives.json is missing or has no creative; ads show a plain card");
            list.push_back({"plain", "card", {AdCreativeFrame{1.0, "SKIRMORA", "", "star", {}, {}}}});
        }
        return list;
    }();
    return all;
}

}  // namespace eng
