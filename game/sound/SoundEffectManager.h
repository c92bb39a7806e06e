// Holder of the three standard button sounds, made from its built-in template on first use.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/scene/Component.h"
#include "sound/SoundData.h"

namespace CommonLibrary {

class SoundEffectManager : public eng::Component {
public:
    enum class SoundEffectType : std::int32_t { Ok = 1, Select = 2, Cancel = 11 };

    // The run's instance, instantiated from the template "SoundEffectManager" when there is none.
    static SoundEffectManager* Instance();
    // Registers the template (its three sounds are the effects ButtonOk, ButtonSelect, ButtonCancel).
    static void RegisterTemplate();

    // Any value but Ok, Select and Cancel plays nothing.
    void PlaySe(SoundEffectType type);
    void PlayOkButtonSound();
    void PlaySelectButtonSound();
    void PlayCancelButtonSound();
    std::string TypeName() const override { return "CommonLibrary::SoundEffectManager"; }

    std::shared_ptr<SoundData> okButtonSound;
    std::shared_ptr<SoundData> selectButtonSound;
    std::shared_ptr<SoundData> cancelButtonSound;
};

}  // namespace CommonLibrary
