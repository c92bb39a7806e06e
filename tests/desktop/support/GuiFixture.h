// A hidden window with the desktop renderer for tests that look at drawn pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "desktop/support/GuiDisplay.h"
#include "engine/core/app/Application.h"
#include "engine/desktop/DesktopRenderer.h"
#include "engine/desktop/Letterbox.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/Window.h"
#include "engine/desktop/render/GlProgram.h"
#include "support/Harness.h"

namespace testing_support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class GuiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        if (!EnsureGuiDisplay(why)) GTEST_SKIP() << why;
        eng::WindowSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        ASSERT_TRUE(window.Open(settings, why)) << why;
        ASSERT_TRUE(renderer.Init(why)) << why;
        eng::DrainGlErrors();
    }

    // Draws one frame as the window loop does and reads it back.
    void Draw() {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        const eng::PixelRect vp = eng::Letterbox(w, h).Viewport();
        eng::Screen::SetResolution(vp.width, vp.height, false);
        renderer.Draw(w, h);
        shot.Capture(w, h);
        viewport = vp;
    }
    // The drawn colour at a point of the engine's screen (pixels, origin bottom-left of the picture).
    Rgb AtScreen(eng::Vec2 p) const {
        const int x = viewport.x + static_cast<int>(p.x);
        const int y = shot.Height() - 1 - (viewport.y + static_cast<int>(p.y));
        if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) {
            ADD_FAILURE() << "pixel (" << p.x << ", " << p.y << ") is off the screen";
            return {};
        }
        std::uint8_t c[3];
        shot.Pixel(x, y, c);
        return {c[0], c[1], c[2]};
    }
    // A point of the 750 × 1334 canvas.
    Rgb AtCanvas(eng::Vec2 canvas) const {
        const float s = static_cast<float>(viewport.width) / eng::Letterbox::CANVAS_WIDTH;
        return AtScreen(canvas * s);
    }

    eng::Window window;
    eng::DesktopRenderer renderer;
    eng::Screenshot shot;
    eng::PixelRect viewport;
};

}  // namespace testing_support
