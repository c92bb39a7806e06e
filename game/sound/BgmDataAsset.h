// One music track as authored: the whole clip (intro, loop section, tail) and where its loop section lies.
#pragma once
#include <memory>
#include <string>

#include "engine/core/audio/AudioClip.h"

namespace CommonLibrary {

class BgmDataAsset {
public:
    // Read from a theme file: {"bgm": "bgm/PipTheme.ogg", "introLength": 3.2, "endLength": 16.0,
    // "volume": 0.8}; the clip is decoded here. Throws std::runtime_error naming the key.
    static std::shared_ptr<BgmDataAsset> Parse(const std::string& bytes, const std::string& address);

    const std::shared_ptr<eng::AudioClip>& Bgm() const { return bgm; }
    // Seconds into the clip where the loop section begins.
    float IntroLength() const { return introLength; }
    // Seconds into the clip where the loop section ends; 0: the clip loops whole.
    float EndLength() const { return endLength; }
    float Volume() const { return volume; }
    // The address it was loaded from ("Chara/PipTheme"), for the trace.
    const std::string& Address() const { return address; }

    std::shared_ptr<eng::AudioClip> bgm;
    float introLength = 0.0f;
    float endLength = 0.0f;
    float volume = 1.0f;
    std::string address;
};

}  // namespace CommonLibrary
