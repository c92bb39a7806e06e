// Settings record fields, written to JSON in their stored order.
#include "data/SettingInfo.h"

namespace CommonLibrary {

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

bool SettingInfo::ReadJson(const Json& json) {
    return json.is_object() && ReadJsonMember(json, "bgmVolume", bgmVolume) &&
           ReadJsonMember(json, "seVolume", seVolume) && ReadJsonMember(json, "voiceVolume", voiceVolume);
}

}  // namespace CommonLibrary
