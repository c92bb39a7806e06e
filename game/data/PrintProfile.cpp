// The profile printout: each record decrypted on its own, so one damaged value does not hide the others.
#include "data/PrintProfile.h"

#include "data/GameManager.h"
#include "data/PrefsUtils.h"
#include "match/Define.h"

namespace Skirmora {
namespace {

using CommonLibrary::Json;
using CommonLibrary::PrefsUtils;

// Prints one record as the game would start with it; false when the stored record is damaged.
template <class T>
bool PrintRecord(std::ostream& out, const eng::PreferencesStore& store, const char* key, const T& firstRun) {
    // The state decides both the label and which value is printed; loaded.value is replaced below
    // where nothing could be read.
    auto loaded = PrefsUtils::LoadRecord<T>(store, key);
    std::string origin;
    switch (loaded.state) {
        case PrefsUtils::LoadState::Missing:
            origin = "not stored, first-run default shown";
            // LoadRecord leaves T's own defaults here, and those need not match what a first run
            // starts with, so the caller's record takes their place.
            loaded.value = firstRun;
            break;
        case PrefsUtils::LoadState::Read:
            origin = "stored";
            break;
        case PrefsUtils::LoadState::PartlyRead:
            // The loaded value is kept: members that read hold stored data, the others T's
            // defaults rather than firstRun's. A coin of the wrong type gives "damaged: wrong
            // type: coin; defaults shown for those".
            origin = "damaged: " + loaded.problem + "; defaults shown for those";
            break;
        case PrefsUtils::LoadState::Unreadable:
            origin = "unreadable: " + loaded.problem + "; first-run default shown";
            loaded.value = firstRun;
            break;
    }
    out << key << " (" << origin << "):\n"
        << CommonLibrary::JsonValue<T>::Write(loaded.value).dump(2) << "\n";
    // A missing record is not damage, so it counts as whole; a partly read one does not, even
    // though most of it may be printed correctly.
    return loaded.state == PrefsUtils::LoadState::Missing || loaded.state == PrefsUtils::LoadState::Read;
}

}  // namespace

bool PrintProfile(const std::string& dataDir, std::ostream& out) {
    // A local store instead of the shared instance, which is why the records are loaded through
    // the overload that takes a store.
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
            out << "The saved profile " << store.FilePath() << " " << store.Problem()
                << "; the game would move it aside and start with these defaults.\n";
            break;
        case eng::PreferencesStore::OpenResult::Unreadable:
            out << "The saved profile " << store.FilePath() << " cannot be read (" << store.Problem()
                << "); the game would not save over it.\n";
            break;
        // These two results end the printout before any record; the other four go on to print all
        // three.
        case eng::PreferencesStore::OpenResult::NoFolder:
        case eng::PreferencesStore::OpenResult::InUse:
            out << "Cannot use the data folder " << dataDir << ": " << store.Problem() << "\n";
            return false;
    }

    bool whole = PrintRecord(out, store, Skirmora::Define::PREFS_KEY_SETTING,
                             CommonLibrary::GameManager::FirstRunSettingInfo());
    // The &= still calls PrintRecord when whole is already false; with && the records after a
    // damaged one would not be printed.
    whole &= PrintRecord(out, store, Skirmora::Define::PREFS_KEY_PLAYERINFO,
                         CommonLibrary::GameManager::FirstRunPlayerInfo());
    // An empty stored list starts the game with the first-run list too, but is not damage.
    whole &= PrintRecord(out, store, Skirmora::Define::PREFS_KEY_OWNEDCHARALIST,
                         CommonLibrary::JsonSerialization<CommonLibrary::OwnedCharaData>(
                             CommonLibrary::GameManager::FirstRunOwnedCharaList()));

    // Whole covers only the records. If the store holds no keys, each record counts as missing and
    // whole stays true, so the result of opening the file has to be checked as well.
    return whole && (result == eng::PreferencesStore::OpenResult::Loaded ||
                     result == eng::PreferencesStore::OpenResult::Missing);
}

}  // namespace Skirmora
