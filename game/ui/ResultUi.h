// The result screen group: ranks every character, pays the rank's coins, counts the play and the win,
// saves, offers the video bonus and leads on to the next match.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/async/Task.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "sound/SoundHelper.h"
#include "ui/UiGroupBase.h"

namespace Skirmora {

class ResultUi : public UiGroupBase {
public:
    // Seconds of game time: the victory banner, then the main panel before the next button appears.
    static constexpr float VICTORY_SECONDS = 2.0f;
    static constexpr float NEXT_BUTTON_DELAY_SECONDS = 3.0f;
    static constexpr float COUNT_UP_SECONDS = 1.0f;
    // A player who did not win sees how the match ended first; the beat is taken out of the panel's wait,
    // so the next button appears as soon after the end of the match as it always has.
    static constexpr float BEAT_SECONDS = 1.0f;
    // The ranking rows slide in one after another once the panel is up.
    static constexpr float ROW_FIRST_DELAY_SECONDS = 0.15f;
    static constexpr float ROW_STAGGER_SECONDS = 0.07f;
    // The list grows with the roster up to this height; the panel closes around it.
    static constexpr float LIST_MAX_HEIGHT = 540;

    // How the match ended, as the opening beat tells it.
    enum class EndBeat { Victory, Out, TimeUp };
    static EndBeat EndBeatFor(bool win, bool playerAlive);
    // The height of one ranking row for a roster of `rows`: roomy for a few, tighter for a full field.
    static float RowHeightFor(int rows);

    eng::Ref<eng::GameObject> victoryObj;
    // The beats of a player who did not win: fallen off the field, or still standing at the end of time.
    eng::Ref<eng::GameObject> outObj;
    eng::Ref<eng::GameObject> timeUpObj;
    eng::Ref<eng::GameObject> mainObj;
    // The victory jingle with the victory banner, the result jingle with the ranking.
    eng::Ref<CommonLibrary::SoundHelper> soundHelper;
    std::shared_ptr<CommonLibrary::SoundData> victorySe, resultSe;
    eng::Ref<eng::UiText> totalCoinAmountText;
    eng::Ref<eng::UiText> playCountText;
    eng::Ref<eng::UiText> resultTitleText;
    eng::Ref<eng::UiRect> rankListHolderTr;
    eng::Ref<eng::UiText> getCoinAmountText;
    eng::Ref<eng::UiText> additionalCoinAmountText;
    eng::Ref<eng::UiButton> additionalCoinButton;
    eng::Ref<eng::UiButton> nextButton;

    void Initialize(std::function<void()> onNextButtonClicked);
    bool IsWin() const { return isWin; }
    EndBeat Beat() const { return beat; }

    // The total a count-up shows after `elapsed` seconds: truncated towards zero while it runs, then `after`.
    static std::int64_t CountUpValue(std::int64_t before, std::int64_t after, float elapsed);

    static ResultUi* Build(eng::Transform* parent);

private:
    void CountUpTotalCoinText(std::int64_t before, std::int64_t after);
    eng::Task<> PlayOpeningSequence();
    // Sizes the list for `rows` and closes the panel, the title and the play count around it.
    void LayoutForRows(int rows);
    void OnNextButtonClicked(const std::shared_ptr<std::function<void()>>& onNext);
    bool isWin = false;
    EndBeat beat = EndBeat::Out;
    bool ledOn = false;
};

}  // namespace Skirmora
