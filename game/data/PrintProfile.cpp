// The profile printout: each record decrypted on its own, so one damaged value does not hide the others.
#include "data/PrintProfile.h"

#include "data/GameManager.h"
#include "data/PrefsUtils.h"
#include "match/Define.h"

namespace Skirmora {
namespace {

using CommonLibrary::Json;
using CommonLibrary::PrefsUtils;

const char* Origin(const eng::PreferencesStore& store, const char* key, bool loaded) {
    if (loaded) return "stored";
    return store.Has(key) ? "unreadable, first-run default shown" : "not stored, first-run default shown";
}

template <class T>
void PrintRecord(std::ostream& out, const char* key, const char* origin, const T& record) {
    out << key << " (" << origin << "):\n" << CommonLibrary::JsonValue<T>::Write(record).dump(2) << "\n";
}

}  // namespace

bool PrintProfile(const std::string& dataDir, std::ostream& out) {
    eng::PreferencesStore store;
    const auto result = store.OpenReadOnly(dataDir);
    switch (result) {
        case eng::PreferencesStore::OpenResult::Loaded:
            out << "Saved profile in " << store.FilePath() << "\n";
            break;
        case eng::PreferencesStore::OpenResult::Missing:
            out << "No saved profile in " << dataDir << " yet; a first run starts with these defaults.\n";
            break;
        case eng::PreferencesStore::OpenResult::Damaged:
        case eng::PreferencesStore::OpenResult::Unreadable:
            out << "The saved profile " << store.FilePath()
                << " cannot be read; the game would move it aside and start with these defaults.\n";
            break;
    }

    auto setting =
        PrefsUtils::LoadClass<CommonLibrary::SettingInfo>(store, Skirmora::Define::PREFS_KEY_SETTING);
    PrintRecord(out, Skirmora::Define::PREFS_KEY_SETTING,
                Origin(store, Skirmora::Define::PREFS_KEY_SETTING, setting.has_value()),
                setting.value_or(CommonLibrary::GameManager::FirstRunSettingInfo()));

    auto player =
        PrefsUtils::LoadClass<CommonLibrary::PlayerInfo>(store, Skirmora::Define::PREFS_KEY_PLAYERINFO);
    PrintRecord(out, Skirmora::Define::PREFS_KEY_PLAYERINFO,
                Origin(store, Skirmora::Define::PREFS_KEY_PLAYERINFO, player.has_value()),
                player.value_or(CommonLibrary::GameManager::FirstRunPlayerInfo()));

    auto owned = PrefsUtils::LoadList<CommonLibrary::OwnedCharaData>(
        store, Skirmora::Define::PREFS_KEY_OWNEDCHARALIST);
    const bool ownedLoaded = !owned.empty();
    if (!ownedLoaded) owned = CommonLibrary::GameManager::FirstRunOwnedCharaList();
    PrintRecord(out, Skirmora::Define::PREFS_KEY_OWNEDCHARALIST,
                Origin(store, Skirmora::Define::PREFS_KEY_OWNEDCHARALIST, ownedLoaded),
                CommonLibrary::JsonSerialization<CommonLibrary::OwnedCharaData>(owned));

    return result == eng::PreferencesStore::OpenResult::Loaded ||
           result == eng::PreferencesStore::OpenResult::Missing;
}

}  // namespace Skirmora
