// The banner strip's height by screen aspect: normal up to twice as high as wide, taller beyond, and
// always normal on Android.
#include <gtest/gtest.h>

#include "common/BannerAreaCanvas.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using CommonLibrary::BannerAreaCanvas;

namespace {

class BannerAreaCanvasTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        eng::Screen::SetResolution(750, 1334, false);
        EngineTest::TearDown();
    }
};

TEST_F(BannerAreaCanvasTest, TheStripTakesTheHeightOfTheScreensAspect) {
    struct Case {
        int width, height;  // 1.78 and 2.17 high per wide, and exactly 2
        bool android;
        float expected;
    };
    const Case cases[] = {{1080, 1920, false, 160},
                          {1125, 2436, false, 220},
                          {1125, 2436, true, 160},
                          {1000, 2000, false, 220}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.android ? " android" : ""));
        const float aspect = static_cast<float>(c.height) / static_cast<float>(c.width);
        EXPECT_EQ(BannerAreaCanvas::HeightFor(aspect, c.android, 160, 220), c.expected);
        if (c.android) continue;  // this build is not the Android one
        eng::Screen::SetResolution(c.width, c.height, false);
        auto* strip = eng::GameObject::Create("BannerArea");
        auto* rect = strip->AddComponent<eng::UiRect>();
        rect->sizeDelta = {750, 10};
        strip->AddComponent<BannerAreaCanvas>()->bannerAreaImageTr = rect;
        testing_support::StepFrames(1);
        EXPECT_EQ(rect->sizeDelta.y, c.expected);
        EXPECT_EQ(rect->sizeDelta.x, 750);  // the width stays
    }
}

}  // namespace
