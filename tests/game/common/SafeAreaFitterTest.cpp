// The safe-area fitter anchors its panel to the safe area's share of the screen and re-fits on the frame
// after the area changes (a simulated notch, a rotation).
#include <gtest/gtest.h>

#include "common/SafeAreaFitter.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using CommonLibrary::SafeAreaFitter;

namespace {

class SafeAreaFitterTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        eng::Screen::ClearSimulatedSafeArea();
        eng::Screen::SetResolution(750, 1334, false);
        EngineTest::TearDown();
    }
};

TEST_F(SafeAreaFitterTest, PanelFollowsTheSafeArea) {
    eng::Screen::SetResolution(750, 1334, false);
    auto* group = eng::GameObject::Create("Group");
    auto* rect = group->AddComponent<eng::UiRect>();
    rect->At({10, 20}, {300, 400});
    group->AddComponent<SafeAreaFitter>()->panel = rect;

    testing_support::StepFrames(1);  // the whole screen
    EXPECT_EQ(rect->anchorMin, eng::Vec2(0, 0));
    EXPECT_EQ(rect->anchorMax, eng::Vec2(1, 1));
    EXPECT_EQ(rect->sizeDelta, eng::Vec2(0, 0));
    EXPECT_EQ(rect->anchoredPosition, eng::Vec2(0, 0));

    eng::Screen::SimulateSafeArea({0, 75, 750, 1150});  // a notch on top, a home bar below
    testing_support::StepFrames(1);
    EXPECT_NEAR(rect->LayoutRect().y, 75, 1e-3);
    EXPECT_NEAR(rect->LayoutRect().height, 1150, 1e-3);

    eng::Screen::SetResolution(1334, 750, false);  // turned on its side: the area is clamped to the screen
    testing_support::StepFrames(1);
    EXPECT_NEAR(rect->anchorMax.y, 1.0f, 1e-6);
    EXPECT_NEAR(rect->anchorMax.x, 750.0f / 1334.0f, 1e-6);
}

}  // namespace
