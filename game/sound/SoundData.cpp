// Sound files are strict: an unknown key or a wrong type stops the load with the key's name.
#include "sound/SoundData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "sound/SoundFiles.h"

namespace CommonLibrary {
namespace {
using Json = nlohmann::json;

// Builds a sound from JSON text. Parse goes through the keys, checks each value's type before
// storing it, and leaves the numeric ones to Number; a key left out keeps the default of its
// SoundData field. A failed check throws, so a half-read sound is not returned.
float Number(const Json& v, const std::string& key) {
    if (!v.is_number()) throw std::runtime_error(key + ": expected a number");
    return v.get<float>();
}
}  // namespace

std::shared_ptr<SoundData> SoundData::Parse(const std::string& bytes, const std::string& name) {
    // Malformed text does not throw here; it gives a discarded value, which the object check
    // refuses.
    const Json doc = Json::parse(bytes, nullptr, false);
    if (!doc.is_object()) throw std::runtime_error("expected a JSON object");
    auto data = std::make_shared<SoundData>();
    data->name = name;
    for (const auto& [key, v] : doc.items()) {
        if (key == "clip") {
            if (!v.is_string()) throw std::runtime_error("clip: expected a file name");
            data->clip = SoundFiles::DecodeClip(v.get<std::string>());
        } else if (key == "localMixerGroup") {
            if (!v.is_string()) throw std::runtime_error("localMixerGroup: expected a group name");
            data->localMixerGroup = eng::AudioMixerGroup::Get(v.get<std::string>());
        } else if (key == "isLoop") {
            // JSON numbers are not booleans, so 0 or 1 is refused.
            if (!v.is_boolean()) throw std::runtime_error("isLoop: expected true or false");
            data->isLoop = v.get<bool>();
        } else if (key == "localVolume") {
            data->localVolume = Number(v, key);
        } else if (key == "localPitch") {
            data->localPitch = Number(v, key);
        } else if (key == "fadeInTime") {
            // At 0 the sound manager sets the volume at once; above 0 it ramps over that many
            // seconds.
            data->fadeInTime = Number(v, key);
        } else if (key == "fadeOutTime") {
            data->fadeOutTime = Number(v, key);
        } else {
            throw std::runtime_error(key + ": unknown key");
        }
    }
    // Tested after the loop, because the clip may be any key of the file or absent.
    if (!data->clip) throw std::runtime_error("clip: missing");
    return data;
}

}  // namespace CommonLibrary
