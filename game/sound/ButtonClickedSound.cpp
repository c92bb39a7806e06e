// No thinning here: the sound follows every click.
#include "sound/ButtonClickedSound.h"

#include "engine/core/rx/Observable.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "sound/SoundManager.h"

namespace CommonLibrary {

// Subscribes to the button on its own object, for as long as this component lives; without a
// button it stays silent.
void ButtonClickedSound::Start() {
    auto* button = gameObject().GetComponent<eng::UiButton>();
    if (!button) return;
    AddTo(button->OnClickAsObservable().Subscribe([this](const eng::Unit&) {
        // Both are looked up at click time, so a sound assigned after Start is used.
        if (SoundManager* manager = SoundManager::Instance(); manager && soundData)
            manager->PlaySe(soundData);
    }),
          *this);
}

}  // namespace CommonLibrary
