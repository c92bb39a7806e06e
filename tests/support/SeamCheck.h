// Renders a theme through its loop section a few times and measures the mix around each loop seam: the
// short-window level, and the largest sample-to-sample jump at the seams against the one elsewhere.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/audio/Audio.h"
#include "sound/BgmDataAsset.h"
#include "sound/SoundManager.h"
#include "support/Harness.h"

namespace testing_support {

struct SeamReport {
    int seams = 0;
    float quietestAtSeams = 0;  // the lowest 20 ms level around any seam
    float typicalLevel = 0;     // the median 20 ms level over the loop sections
    float largestJumpAtSeams = 0;
    float largestJumpElsewhere = 0;
};

// Plays `theme` until `loops` cross-fades have finished, capturing the output through `sink` (the caller
// routes the mixer's or the device's output there), then measures it.
inline SeamReport RenderSeams(CommonLibrary::SoundManager& manager,
                              const std::shared_ptr<CommonLibrary::BgmDataAsset>& theme, int loops,
                              std::vector<float>& captured) {
    constexpr int RATE = eng::Audio::OUTPUT_RATE;
    std::vector<size_t> seamFrames;
    manager.PlayBgm(theme, 1, 0.5f);
    const size_t introFrames = static_cast<size_t>(theme->IntroLength() * RATE);
    bool wasSwitching = false;
    while (static_cast<int>(seamFrames.size()) < loops || manager.IsBgmAudioSourceSwitching()) {
        const size_t before = captured.size() / 2;
        StepFrames(1);
        // The fade begins in the frame's update, before that frame is mixed.
        if (manager.IsBgmAudioSourceSwitching() && !wasSwitching) seamFrames.push_back(before);
        wasSwitching = manager.IsBgmAudioSourceSwitching();
        if (captured.size() / 2 > static_cast<size_t>(RATE) * 600) break;  // something is wrong: stop
    }
    StepFrames(15);

    SeamReport report;
    report.seams = static_cast<int>(seamFrames.size());
    const size_t frames = captured.size() / 2;
    const size_t window = RATE / 50, hop = window / 2;
    auto level = [&](size_t at) {
        double sum = 0;
        for (size_t i = at; i < at + window; ++i)
            sum += captured[2 * i] * captured[2 * i] + captured[2 * i + 1] * captured[2 * i + 1];
        return static_cast<float>(std::sqrt(sum / (2.0 * window)));
    };
    auto nearSeam = [&](size_t at, double before, double after) {
        return std::any_of(seamFrames.begin(), seamFrames.end(), [&](size_t s) {
            return at + static_cast<size_t>(before * RATE) >= s &&
                   at <= s + static_cast<size_t>(after * RATE);
        });
    };
    // From the start of the loop section (past the opening fade) to the last seam's end.
    const size_t from = introFrames + RATE / 2;
    const size_t to = std::min(frames - window, seamFrames.empty() ? frames : seamFrames.back() + RATE);
    std::vector<float> levels;
    report.quietestAtSeams = 1e9f;
    for (size_t at = from; at + window < to; at += hop) {
        const float l = level(at);
        levels.push_back(l);
        if (nearSeam(at, 0.3, 0.8)) report.quietestAtSeams = std::min(report.quietestAtSeams, l);
    }
    if (!levels.empty()) {
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        report.typicalLevel = levels[levels.size() / 2];
    }
    for (size_t i = from + 1; i < to; ++i) {
        const float jump = std::max(std::abs(captured[2 * i] - captured[2 * i - 2]),
                                    std::abs(captured[2 * i + 1] - captured[2 * i - 1]));
        float& slot = nearSeam(i, 0.0, 0.55) ? report.largestJumpAtSeams : report.largestJumpElsewhere;
        slot = std::max(slot, jump);
    }
    return report;
}

}  // namespace testing_support
