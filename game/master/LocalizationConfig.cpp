// Loading the text table behind the config asset.
#include "master/LocalizationConfig.h"

#include "engine/core/base/Log.h"
#include "engine/core/scene/Resources.h"
#include "master/MasterDataError.h"

namespace CommonLibrary {

// Registers a factory under ConfigName that wraps a newly read text table in a config, and fetches
// the config by that same name. RegisterAsset has to run first for the factory to be found.
std::shared_ptr<const LocalizationConfig> LocalizationConfig::Instance() {
    return eng::Resources::Load<LocalizationConfig>(ConfigName);
}

void LocalizationConfig::RegisterAsset() {
    eng::Resources::RegisterAsset<LocalizationConfig>(
        ConfigName, []() -> std::shared_ptr<LocalizationConfig> {
            try {
                auto config = std::make_shared<LocalizationConfig>();
                config->localizationData = std::make_shared<const Skirmora::LocalizationData>(
                    Skirmora::LocalizationData::LoadFromAssets());
                return config;
            } catch (const Skirmora::MasterDataError& e) {
                // A bad table is logged instead of thrown further; without a config, text lookups
                // give empty strings.
                eng::Log::Error(e.what());
                return nullptr;
            }
        });
}

}  // namespace CommonLibrary
