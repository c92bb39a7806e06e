// The helper keeps handles, not pointers: a channel list entry may outlive nothing but its manager.
#include "sound/SoundHelper.h"

#include <algorithm>

#include "engine/core/scene/GameObject.h"
#include "sound/SoundManager.h"

namespace CommonLibrary {

// Passes play and volume requests to the sound manager and lists the channels it was given, so
// that OnStopSoundAll can stop them later. While the object is being destroyed, all three requests
// return at once.
bool SoundHelper::IsDestroy() const { return gameObject().IsDestroying(); }

void SoundHelper::OnPlaySound(const std::shared_ptr<SoundData>& soundData) {
    if (IsDestroy() || !soundData) return;
    SoundManager* manager = SoundManager::Instance();
    if (!manager) return;
    eng::AudioSource* channel = manager->PlaySe(soundData);
    // The manager reuses idle channels, so the same one can come back: two sounds played one after
    // the other on one channel leave a single entry.
    if (std::none_of(audioSourceList.begin(), audioSourceList.end(),
                     [channel](const eng::Ref<eng::AudioSource>& s) { return s.get() == channel; }))
        audioSourceList.emplace_back(channel);
}

void SoundHelper::OnChangeBgVolume(float volume) {
    if (IsDestroy()) return;
    if (SoundManager* manager = SoundManager::Instance()) manager->ChangeBgmVolume(volume);
}

void SoundHelper::OnStopSoundAll() {
    if (IsDestroy()) return;
    for (const auto& ref : audioSourceList)
        if (eng::AudioSource* s = ref.get(); s && s->isPlaying()) s->Stop();
    audioSourceList.clear();
}

}  // namespace CommonLibrary
