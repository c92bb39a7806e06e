// Its own 5-frame thinning, apart from the 30 frames the button's action uses.
#include "sound/ButtonSe.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/scene/GameObject.h"

namespace CommonLibrary {

void ButtonSe::Start() {
    auto* button = gameObject().GetComponent<eng::UiButton>();
    if (!button) return;
    AddTo(OnClickAsObservableWithFrame(button, 5).Subscribe([this](const eng::Unit&) {
        if (SoundEffectManager* manager = SoundEffectManager::Instance()) manager->PlaySe(type);
    }),
          *this);
}

}  // namespace CommonLibrary
