// The in-game HUD group: the opening cue, the tutorial, the clock, the knock-out count, the rest-time cue,
// the name labels and the knock-out notices.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/anim/Animator.h"
#include "engine/core/scene/Transform.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "match/InGameCharaData.h"
#include "sound/SoundHelper.h"
#include "ui/UiGroupBase.h"

namespace Skirmora {

class BeatedCharaUi;
class CharaNameUi;
class KnockOutMarks;
class NameLabelBoard;

class InGameUi : public UiGroupBase {
public:
    eng::Ref<eng::UiText> beatedCountText;
    eng::Ref<eng::UiText> timerText;
    eng::Ref<eng::Animator> readyGoAnimator;
    eng::Ref<eng::GameObject> tutorialObj;
    eng::Ref<eng::Animator> timeAnimator;
    eng::Ref<eng::UiRect> uiHolderTr;
    // Spreads the name labels apart each frame; shows "KO!" where fighters go out.
    eng::Ref<NameLabelBoard> nameLabelBoard;
    eng::Ref<KnockOutMarks> knockOutMarks;
    // Plays the cue's READY and GO and each knock-out notice's sound.
    eng::Ref<CommonLibrary::SoundHelper> soundHelper;
    std::shared_ptr<CommonLibrary::SoundData> readySe, goSe, knockOutSe;

    // Plays the opening cue and calls onReadyGoCompleted once when it has ended.
    void Initialize(std::function<void()> onReadyGoCompleted);
    CharaNameUi* CreateCharaNameUi(std::shared_ptr<InGameCharaData> inGameCharaData, eng::Transform* charaTr);
    void ShowBeatedCharaUi(const InGameCharaData& inGameCharaData);
    // While the HUD exists, characters joining the battle get labels and the player's knock-outs notices.
    void Awake() override;
    void PlayTimeRestTimeAnimation();

    // "{0:D2}:{1:D2}" of the whole seconds left, truncated.
    static std::string FormatTimer(float seconds);
    static int WholeSeconds(float seconds);
    static std::string FormatWholeSeconds(int wholeSeconds);

    static InGameUi* Build(eng::Transform* parent);
    // Seconds into the cue when "GO!" appears (anim/GoText.json): its sound starts with it.
    static constexpr float GO_SE_DELAY = 0.8f;

    // Where the character's point (or a world point) lands in the holder's local units, with the
    // projection's depth.
    bool Project(eng::Transform& charaTr, eng::Vec2& p, float& depth) const;
    bool ProjectPoint(eng::Vec3 world, eng::Vec2& p, float& depth) const;
    // The holder's layout, read once a frame for all the name labels.
    const eng::Rect& HolderLayout() const;

    // Knock-out notices made ready with the HUD: more than ever show at once in a match.
    static constexpr int BEATED_CHARA_UI_COPIES = 4;

private:
    BeatedCharaUi* MakeBeatedCharaUi();
    std::vector<eng::Ref<BeatedCharaUi>> beatedCharaUis;
    // Where the first notice sits (the template's place).
    eng::Vec2 beatedCharaUiAt{0, 0};
    mutable std::int64_t holderLayoutFrame = -1;
    mutable eng::Rect holderLayout;
};

}  // namespace Skirmora
