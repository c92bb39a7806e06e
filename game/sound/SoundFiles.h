// Reading the game's sound files: the asset kind "bgm" for themes loaded by address, and the effects
// under assets/sound/se as built-in assets "Sound/<name>" (decoded on first use, then shared).
#pragma once
#include <memory>
#include <string>

#include "engine/core/audio/AudioClip.h"
#include "sound/SoundData.h"

namespace CommonLibrary {

class SoundFiles {
public:
    // Registers the "bgm" kind and every effect file; registering again (after a test reset) is harmless.
    static void Register();
    // The effect "Sound/<name>", or nullptr (with an error line) when there is no such file.
    static std::shared_ptr<SoundData> Effect(const std::string& name);
    // Decodes a clip below assets/sound; throws std::runtime_error when it cannot.
    static std::shared_ptr<eng::AudioClip> DecodeClip(const std::string& relative);

private:
    static void RegisterEffects();
};

}  // namespace CommonLibrary
