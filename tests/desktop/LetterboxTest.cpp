// Fitting the reference canvas into windows of every shape.
#include <gtest/gtest.h>

#include "engine/desktop/Letterbox.h"

using namespace eng;

TEST(Letterbox, KeepsTheCanvasAspectWithBarsWhereTheWindowDiffers) {
    struct Case {
        int w, h;
        PixelRect expected;
        float scale;
    } cases[] = {
        {750, 1334, {0, 0, 750, 1334}, 1.0f},     // exact
        {1500, 1334, {375, 0, 750, 1334}, 1.0f},  // landscape: bars left and right
        {375, 1334, {0, 333, 375, 667}, 0.5f},    // narrow: bars above and below
        {450, 800, {0, 0, 450, 800}, 0.6f},       // the default window, nearly exact
    };
    for (const Case& c : cases) {
        const Letterbox box(c.w, c.h);
        const PixelRect& vp = box.Viewport();
        EXPECT_NEAR(box.Scale(), c.scale, 1e-3f) << c.w << "x" << c.h;
        EXPECT_EQ(vp.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(vp.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.width, c.expected.width, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(vp.height, c.expected.height, 1) << c.w << "x" << c.h;
        // The canvas's far corner lands on the viewport's far corner, and back.
        const Vec2 corner = box.CanvasToPixels({750, 1334});
        EXPECT_NEAR(corner.x, static_cast<float>(vp.x + vp.width), 1.0f);
        EXPECT_NEAR(corner.y, static_cast<float>(vp.y + vp.height), 1.0f);
        EXPECT_NEAR(box.PixelsToCanvas(corner).x, 750.0f, 1e-3f);
    }
}
