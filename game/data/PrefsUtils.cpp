// Encrypted values of the preferences store; a value that fails to decode says why, for the caller to report.
#include "data/PrefsUtils.h"

#include "data/AesManager.h"

namespace CommonLibrary {

std::string PrefsUtils::ToJsonText(const Json& json) {
    // A name with a broken UTF-8 byte must not make the whole save throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void PrefsUtils::SaveJson(const std::string& key, const Json& json) {
    Store().Set(key, AesManager::EncryptString(ToJsonText(json)));
}

std::optional<Json> PrefsUtils::LoadJson(const eng::PreferencesStore& store, const std::string& key,
                                         std::string& problem) {
    if (!store.Has(key)) return std::nullopt;
    auto text = AesManager::DecryptString(store.Get(key));
    if (!text) {
        problem = "does not decrypt";
        return std::nullopt;
    }
    Json json = Json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        problem = "decrypts to text that is not JSON";
        return std::nullopt;
    }
    return json;
}

bool PrefsUtils::Flush() { return Store().Save(); }

void PrefsUtils::Delete(const std::string& key) { Store().Delete(key); }

void PrefsUtils::DeleteAll() { Store().DeleteAll(); }

}  // namespace CommonLibrary
