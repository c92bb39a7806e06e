// Japanese or English texts by the system language, looked up in the text table by category and key.
#pragma once
#include <memory>
#include <string>

#include "master/LocalizationConfig.h"

namespace CommonLibrary {

class LocalizationManager {
public:
    // The config, cached after the first successful load for the rest of the run.
    static std::shared_ptr<const CommonLibrary::LocalizationConfig> LocalizationConfig();
    // Japanese for a Japanese system language; every other language reads English.
    static bool IsJapanese();
    // The first row in table order with exactly this category and key: its jp or en text; "" for none.
    static std::string GetLocalizedString(const std::string& category, const std::string& key);
    // "Category.Key"; anything that does not split at its dots into exactly two pieces gives "".
    static std::string GetLocalizedString(const std::string& categoryAndKey);

    // Tests install tables of their own and forget the cached one.
    static void ClearCacheForTests();

private:
    static inline std::shared_ptr<const CommonLibrary::LocalizationConfig> localizationConfig;
};

}  // namespace CommonLibrary
