// Theme files are strict: an unknown key, a wrong type or loop points outside the clip stop the load.
#include "sound/BgmDataAsset.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "sound/SoundFiles.h"

namespace CommonLibrary {

// Turns a theme file's text into a track. The loop checks and stores each key and decodes the
// clip; the checks after it need the clip and both loop points together, so they wait until all
// keys are read, whatever their order.
std::shared_ptr<BgmDataAsset> BgmDataAsset::Parse(const std::string& bytes, const std::string& address) {
    using Json = nlohmann::json;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the next check.
    const Json doc = Json::parse(bytes, nullptr, false);
    if (!doc.is_object()) throw std::runtime_error("expected a JSON object");
    auto asset = std::make_shared<BgmDataAsset>();
    asset->address = address;
    for (const auto& [key, v] : doc.items()) {
        if (key == "bgm") {
            if (!v.is_string()) throw std::runtime_error("bgm: expected a file name");
            asset->bgm = SoundFiles::DecodeClip(v.get<std::string>());
        } else if (key == "introLength" || key == "endLength" || key == "volume") {
            if (!v.is_number()) throw std::runtime_error(key + ": expected a number");
            (key == "introLength" ? asset->introLength
             : key == "endLength" ? asset->endLength
                                  : asset->volume) = v.get<float>();
        } else {
            throw std::runtime_error(key + ": unknown key");
        }
    }
    if (!asset->bgm) throw std::runtime_error("bgm: missing");
    // With an intro of 3.2, an end of 16.0 passes if the clip lasts at least 16 seconds, and an
    // end of 3.2 is refused. An end of 0 skips the order check.
    if (asset->introLength < 0 || asset->endLength < 0 ||
        (asset->endLength > 0 && asset->endLength <= asset->introLength) ||
        asset->endLength > asset->bgm->length())
        throw std::runtime_error("introLength/endLength: the loop section must lie inside the clip");
    return asset;
}

}  // namespace CommonLibrary
