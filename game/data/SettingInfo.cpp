// Settings record fields, written to JSON in their stored order.
#include "data/SettingInfo.h"

namespace CommonLibrary {

// Switches the three volume factors together and converts them to and from JSON. SetVolume
// overwrites levels set one by one, so switching off and on again gives VOLUME_ON, not the earlier
// levels.
void SettingInfo::SetVolume(bool isOn) {
    const float volume = isOn ? VOLUME_ON : 0.0f;
    bgmVolume = volume;
    seVolume = volume;
    voiceVolume = volume;
}

Json SettingInfo::ToJson() const {
    return Json{{"bgmVolume", JsonValue<float>::Write(bgmVolume)},
                {"seVolume", JsonValue<float>::Write(seVolume)},
                {"voiceVolume", JsonValue<float>::Write(voiceVolume)}};
}

RecordRead SettingInfo::ReadJson(const Json& json) {
    RecordRead read;
    // Returns with isObject still false, and the volumes keep their values.
    if (!json.is_object()) return read;
    read.isObject = true;
    ReadJsonMember(json, "bgmVolume", bgmVolume, read);
    ReadJsonMember(json, "seVolume", seVolume, read);
    ReadJsonMember(json, "voiceVolume", voiceVolume, read);
    return read;
}

}  // namespace CommonLibrary
