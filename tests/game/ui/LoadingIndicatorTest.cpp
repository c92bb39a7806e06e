// The loading dots: each swells in turn, and they move on the fade's cover while the next match loads.
#include "engine/core/ui/UiRect.h"
#include "scenes/SequenceManager.h"
#include "scenes/TransitionManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/LoadingIndicator.h"

using namespace Skirmora;
using testing_support::StepFrames;

// Checks the loading dots twice: first the static size curve by itself, then the dots on the
// transition's cover during a real scene change. The curve test visits the peak of each dot,
// expects that dot at full swell and the others clearly below it, and expects the same value three
// cycles later.
TEST(LoadingIndicatorTest, EachDotSwellsAThirdOfACycleAfterTheOneBefore) {
    constexpr float CYCLE = LoadingIndicator::CYCLE_SECONDS;
    for (int peak = 0; peak < LoadingIndicator::DOT_COUNT; ++peak) {
        // The first dot peaks a quarter into the cycle and each later one a third further on:
        // about 0.25, 0.58 and 0.92 of a cycle. The cast keeps the division from being
        // whole-number, which would give 0 for every dot.
        const float at = CYCLE * (0.25f + static_cast<float>(peak) / LoadingIndicator::DOT_COUNT);
        for (int dot = 0; dot < LoadingIndicator::DOT_COUNT; ++dot) {
            SCOPED_TRACE("dot " + std::to_string(dot) + " at the peak of dot " + std::to_string(peak));
            if (dot == peak)
                EXPECT_NEAR(LoadingIndicator::Swell(dot, at), 1.0f, 1e-4f);
            else
                EXPECT_LT(LoadingIndicator::Swell(dot, at), 0.75f);
            // The cycle repeats.
            EXPECT_NEAR(LoadingIndicator::Swell(dot, at + 3 * CYCLE), LoadingIndicator::Swell(dot, at),
                        1e-3f);
        }
    }
}

class LoadingCoverTest : public MatchScreensFixture {};

TEST_F(LoadingCoverTest, TheDotsMoveOnTheCoverWhileTheMatchLoads) {
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    eng::GameObject* dots = nullptr;
    // The dots are looked up anew on each frame, as they may not be found or active at first.
    ASSERT_TRUE(StepUntil(
        [&] {
            eng::Transform* found =
                CommonLibrary::TransitionManager::Instance()->animator->transform().Find("LoadingIndicator");
            dots = found ? &found->gameObject() : nullptr;
            return dots && dots->activeInHierarchy();
        },
        30));
    // Reads the widths in child order, so two readings can be compared dot by dot.
    auto sizes = [dots] {
        std::vector<float> out;
        for (eng::Transform* t : dots->transform().children())
            out.push_back(t->gameObject().GetComponent<eng::UiRect>()->sizeDelta.x);
        return out;
    };
    const auto before = sizes();
    ASSERT_EQ(before.size(), static_cast<std::size_t>(LoadingIndicator::DOT_COUNT));
    // The lists differ as soon as one dot has changed its width.
    StepFrames(5);
    EXPECT_NE(sizes(), before);
}
