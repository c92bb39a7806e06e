// The title screen group: coins, play count, the name field and the three buttons.
#pragma once
#include <string>

#include "engine/core/rx/Observable.h"
#include "engine/core/ui/UiElements.h"
#include "services/ViralBanner.h"
#include "ui/UiGroupBase.h"

namespace Skirmora {

class TitleUi : public UiGroupBase {
public:
    // The name field takes at most this many characters (an editor setting of the field).
    static constexpr int NAME_CHARACTER_LIMIT = 12;

    eng::Ref<eng::UiText> coinAmountText;
    eng::Ref<eng::UiText> playCountText;
    eng::Ref<eng::UiButton> charaSelectButton;
    eng::Ref<eng::UiButton> settingsButton;
    eng::Ref<eng::UiInputField> nameInputField;
    eng::Ref<eng::UiButton> startButton;
    eng::Ref<ViralBanner> viralBanner;

    void Initialize();
    // Each read is a new stream with its own 30-frame window.
    eng::Observable<eng::Unit> OnCharaSelectButtonClickAsObservable() const;
    eng::Observable<eng::Unit> OnStartButtonClickAsObservable() const;
    // Exactly as typed, possibly empty.
    std::string NameInputFieldText() const;

    // Builds the group's objects under `parent` (hidden until the UI scene's watch shows it).
    static TitleUi* Build(eng::Transform* parent);
};

}  // namespace Skirmora
