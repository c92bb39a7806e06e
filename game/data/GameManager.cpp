// Loading falls back per record, so a damaged settings value never costs the player's coins.
#include "data/GameManager.h"

#include <algorithm>
#include <cctype>

#include "data/PrefsUtils.h"
#include "engine/core/base/Trace.h"
#include "match/Define.h"

namespace CommonLibrary {

// Chooses the render size and language flag for start-up, and holds the three saved records in
// memory between one load and explicit saves. Initialize sets the flag, then LoadData fills each
// record from the preferences store or from its first-run default. Later changes stay in memory
// until SaveData writes all three and flushes. Start-up listeners wait in a separate queue, which
// RaiseInitializedEvent drains and Initialize does not touch.
std::optional<GameManager::Resolution> GameManager::ScreenResolutionFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const float side = static_cast<float>(MAX_SCREEN_SIDE);
    if (screenHeight < screenWidth) {
        if (screenWidth <= MAX_SCREEN_SIDE) return std::nullopt;
        // The cast drops the fraction: 1920x1080 has an aspect of about 1.778, and 1334 / 1.778 is
        // about 750.4, so the result is 1334x750.
        return Resolution{MAX_SCREEN_SIDE, static_cast<int>(side / aspect)};
    }
    // Square screens land here too, since the test above is strict: 2000x2000 becomes 1334x1334.
    if (screenHeight <= MAX_SCREEN_SIDE) return std::nullopt;
    return Resolution{static_cast<int>(aspect * side), MAX_SCREEN_SIDE};
}

bool GameManager::IsJapaneseLanguage(const std::string& language) {
    std::string lower(language);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "japanese") return true;
    if (lower.rfind("ja", 0) != 0) return false;
    // The prefix must be the whole language code, so "ja-JP" passes while "jav" does not.
    return lower.size() == 2 || lower[2] == '_' || lower[2] == '-' || lower[2] == '.' || lower[2] == '@';
}

SettingInfo GameManager::FirstRunSettingInfo() {
    CommonLibrary::SettingInfo info;
    info.SetBgmVolume(CommonLibrary::SettingInfo::VOLUME_ON);
    info.SetSeVolume(CommonLibrary::SettingInfo::VOLUME_ON);
    return info;
}

PlayerInfo GameManager::FirstRunPlayerInfo() {
    CommonLibrary::PlayerInfo info;
    info.SetIsAdsRemoved(false);
    return info;
}

std::vector<OwnedCharaData> GameManager::FirstRunOwnedCharaList() {
    return {OwnedCharaData(Skirmora::Define::STARTER_CHARA_ID)};
}

void GameManager::Initialize(const std::string& systemLanguage) {
    if (isInitialized) return;
    isJapanese = IsJapaneseLanguage(systemLanguage);
    LoadData();
    isInitialized = true;
}

void GameManager::LoadData() {
    if (isDataLoaded) return;
    // Set before reading, so a later call cannot replace records changed in memory; DeleteData
    // does not reset it.
    isDataLoaded = true;
    settingInfo = PrefsUtils::LoadClass<CommonLibrary::SettingInfo>(Skirmora::Define::PREFS_KEY_SETTING)
                      .value_or(FirstRunSettingInfo());
    playerInfo = PrefsUtils::LoadClass<CommonLibrary::PlayerInfo>(Skirmora::Define::PREFS_KEY_PLAYERINFO)
                     .value_or(FirstRunPlayerInfo());
    ownedCharaList = PrefsUtils::LoadList<OwnedCharaData>(Skirmora::Define::PREFS_KEY_OWNEDCHARALIST);
    // A stored list that is empty counts as missing too, so a load always leaves at least the
    // starter character.
    if (ownedCharaList.empty()) ownedCharaList = FirstRunOwnedCharaList();
}

bool GameManager::SaveData() {
    PrefsUtils::SaveClass(Skirmora::Define::PREFS_KEY_SETTING, settingInfo);
    PrefsUtils::SaveClass(Skirmora::Define::PREFS_KEY_PLAYERINFO, playerInfo);
    PrefsUtils::SaveList(Skirmora::Define::PREFS_KEY_OWNEDCHARALIST, ownedCharaList);
    // Must follow the three saves; its result alone decides the return value.
    const bool durable = PrefsUtils::Flush();
    eng::Trace::Emit("saved",
                     eng::Json{{"keys",
                                {Skirmora::Define::PREFS_KEY_SETTING, Skirmora::Define::PREFS_KEY_PLAYERINFO,
                                 Skirmora::Define::PREFS_KEY_OWNEDCHARALIST}},
                               {"ok", durable}});
    return durable;
}

void GameManager::DeleteData() { PrefsUtils::DeleteAll(); }

void GameManager::AddChara(const OwnedCharaData& chara) {
    // On a duplicate id the entry already owned stays as it is and the new one is dropped.
    if (!HasChara(chara.CharaId())) ownedCharaList.push_back(chara);
}

bool GameManager::HasChara(int charaId) const {
    return std::any_of(ownedCharaList.begin(), ownedCharaList.end(),
                       [charaId](const OwnedCharaData& owned) { return owned.CharaId() == charaId; });
}

GameManager::CallbackId GameManager::AddInitializedListener(Callback callback) {
    const CallbackId id = nextCallbackId++;
    initializedEvent.emplace_back(id, std::move(callback));
    return id;
}

void GameManager::RemoveInitializedListener(CallbackId id) {
    // An unknown id changes nothing, and a callback already taken out by a running
    // RaiseInitializedEvent still runs.
    std::erase_if(initializedEvent, [id](const auto& entry) { return entry.first == id; });
}

bool GameManager::RaiseInitializedEvent() {
    if (initializedEvent.empty()) return false;
    // Taken out first, so a callback that adds another gets it run on the next frame, not lost.
    auto waiting = std::move(initializedEvent);
    // A moved-from vector has no guaranteed content, so it is emptied before callbacks can add to
    // it.
    initializedEvent.clear();
    for (auto& [id, callback] : waiting) {
        // Calling an empty std::function would throw.
        if (callback) callback();
    }
    return true;
}

}  // namespace CommonLibrary
