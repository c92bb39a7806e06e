// The two lookups over the text table.
#include "master/LocalizationManager.h"

#include "engine/core/app/Application.h"

namespace CommonLibrary {

// Splits "Category.Key", scans the cached config's rows and picks the text by system language; a
// failed step gives an empty string, not an error.
std::shared_ptr<const LocalizationConfig> LocalizationManager::LocalizationConfig() {
    // Only a loaded config sticks; after a null result the next call asks again.
    if (!localizationConfig) localizationConfig = LocalizationConfig::Instance();
    return localizationConfig;
}

bool LocalizationManager::IsJapanese() {
    return eng::Application::systemLanguage() == eng::SystemLanguage::Japanese;
}

std::string LocalizationManager::GetLocalizedString(const std::string& category, const std::string& key) {
    // This shared pointer keeps the table alive while the raw pointer below is in use.
    const auto config = LocalizationConfig();
    const Skirmora::LocalizationData* table = config ? config->LocalizationData() : nullptr;
    if (!table) return "";
    for (const auto& row : table->param)
        if (row.Category() == category && row.Key() == key) return IsJapanese() ? row.Jp() : row.En();
    return "";
}

std::string LocalizationManager::GetLocalizedString(const std::string& categoryAndKey) {
    const std::size_t dot = categoryAndKey.find('.');
    // Exactly one dot passes: "A.B" splits into A and B, while "A" and "A.B.C" give "".
    if (dot == std::string::npos || categoryAndKey.find('.', dot + 1) != std::string::npos) return "";
    return GetLocalizedString(categoryAndKey.substr(0, dot), categoryAndKey.substr(dot + 1));
}

void LocalizationManager::ClearCacheForTests() { localizationConfig = nullptr; }

}  // namespace CommonLibrary
