// The asset that points to the text table; found in the built-in resources under its own name.
#pragma once
#include <memory>

#include "master/LocalizationData.h"

namespace CommonLibrary {

class LocalizationConfig {
public:
    static constexpr const char* ConfigName = "LocalizationConfig";

    std::shared_ptr<const Skirmora::LocalizationData> localizationData;
    const Skirmora::LocalizationData* LocalizationData() const { return localizationData.get(); }

    // The asset named ConfigName; nullptr when it is missing or its table could not be read.
    static std::shared_ptr<const LocalizationConfig> Instance();
    // Makes the asset loadable: the table comes from assets/master on first use.
    static void RegisterAsset();
};

}  // namespace CommonLibrary
