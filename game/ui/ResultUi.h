// The result screen group: ranks every character, pays the rank's coins, counts the play and the win,
// saves, offers the video bonus and leads on to the next match.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/async/Task.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "ui/UiGroupBase.h"

namespace Skirmora {

class ResultUi : public UiGroupBase {
public:
    // Seconds of game time: the victory banner, then the main panel before the next button appears.
    static constexpr float VICTORY_SECONDS = 2.0f;
    static constexpr float NEXT_BUTTON_DELAY_SECONDS = 3.0f;
    static constexpr float COUNT_UP_SECONDS = 1.0f;

    eng::Ref<eng::GameObject> victoryObj;
    eng::Ref<eng::GameObject> mainObj;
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

    // The total a count-up shows after `elapsed` seconds: truncated towards zero while it runs, then `after`.
    static std::int64_t CountUpValue(std::int64_t before, std::int64_t after, float elapsed);

    static ResultUi* Build(eng::Transform* parent);

private:
    void CountUpTotalCoinText(std::int64_t before, std::int64_t after);
    eng::Task<> PlayOpeningSequence();
    void OnNextButtonClicked(const std::shared_ptr<std::function<void()>>& onNext);
    bool isWin = false;
    bool ledOn = false;
};

}  // namespace Skirmora
