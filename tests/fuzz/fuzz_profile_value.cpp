// Fuzz target: a stored profile value. The first byte says whether the rest is the stored text
// (Base64 of the ciphertext) or record JSON that is encrypted first, so the record decoding is reached too.
#include "FuzzSupport.h"
#include "data/AesManager.h"
#include "data/OwnedCharaData.h"
#include "data/PlayerInfo.h"
#include "data/PrefsUtils.h"
#include "data/SettingInfo.h"
#include "engine/core/storage/PreferencesStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz_support::Text(data, size);
    if (text.empty()) return 0;
    const std::string body = text.substr(1);
    const std::string stored = (text[0] & 1) ? CommonLibrary::AesManager::EncryptString(body) : body;
    eng::PreferencesStore store;
    store.Set("k", stored);
    CommonLibrary::PrefsUtils::LoadClass<CommonLibrary::PlayerInfo>(store, "k");
    CommonLibrary::PrefsUtils::LoadClass<CommonLibrary::SettingInfo>(store, "k");
    CommonLibrary::PrefsUtils::LoadList<CommonLibrary::OwnedCharaData>(store, "k");
    return 0;
}
