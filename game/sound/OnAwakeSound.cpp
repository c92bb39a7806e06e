// Once per start of the component, as placed on an object's template.
#include "sound/OnAwakeSound.h"

#include "engine/core/scene/GameObject.h"
#include "sound/SoundManager.h"

namespace CommonLibrary {

void OnAwakeSound::Start() {
    if (SoundManager* manager = SoundManager::Instance(); manager && soundData)
        manager->Play3DSound(soundData, transform(), loop);
}

}  // namespace CommonLibrary
