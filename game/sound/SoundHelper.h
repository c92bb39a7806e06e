// A scene object's way to play effects through the sound manager and to stop the ones it started.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/audio/AudioSource.h"
#include "engine/core/scene/Component.h"
#include "sound/SoundData.h"

namespace CommonLibrary {

class SoundHelper : public eng::Component {
public:
    // True once the object is on its way out: the helper then does nothing.
    bool IsDestroy() const;
    void OnPlaySound(const std::shared_ptr<SoundData>& soundData);
    void OnChangeBgVolume(float volume);
    // Stops every listed channel that still plays, even one the pool has since given to another sound.
    void OnStopSoundAll();
    const std::vector<eng::Ref<eng::AudioSource>>& AudioSourceList() const { return audioSourceList; }
    std::string TypeName() const override { return "CommonLibrary::SoundHelper"; }

private:
    std::vector<eng::Ref<eng::AudioSource>> audioSourceList;
};

}  // namespace CommonLibrary
