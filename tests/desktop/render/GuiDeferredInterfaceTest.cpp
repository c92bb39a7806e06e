// A frame whose interface is drawn later (the window loop on a software rasteriser) shows exactly the
// picture it would drawn in one go, whatever the game changes in between; pass times leave out a pause.
#include <chrono>
#include <memory>
#include <thread>

#include "desktop/support/GuiFixture.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

using namespace eng;

namespace {
class GuiDeferredInterface : public testing_support::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (IsSkipped()) return;
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->transform().SetPosition({0, 5, -8});
        cameraObject->transform().LookAt({0, 0, 0});
        cameraObject->AddComponent<Camera>();
        auto* box = GameObject::Create("Box");
        box->AddComponent<MeshRenderer>()->mesh = std::make_shared<MeshData>(MeshFactory::Box({2, 2, 2}));
        boxObject = box;
        box->GetComponent<MeshRenderer>()->SetMaterials(
            {std::make_shared<Material>(Material::Solid("box", Color::FromRgb(0xE53935)))});
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UiRect>()->Stretch();
        auto* panel = GameObject::Create("Panel", &canvas->transform());
        panel->AddComponent<UiRect>()->At({0, -400}, {600, 300});
        badge = panel->AddComponent<UiImage>();
        badge->sprite = "panel";
        badge->color = Color::FromRgb(0x1E88E5);
        window.DrawableSize(width, height);
        const PixelRect vp = Letterbox(width, height).Viewport();
        Screen::SetResolution(vp.width, vp.height, false);
        viewport = vp;
        testing_support::StepFrames(1);
    }
    std::vector<std::uint8_t> Capture() {
        shot.Capture(width, height);
        return shot.Pixels();
    }

    GameObject* boxObject = nullptr;
    UiImage* badge = nullptr;
    int width = 0, height = 0;
};
}  // namespace

TEST_F(GuiDeferredInterface, DrawsTheFrameItWasLaidOutFor) {
    renderer.Draw(width, height);
    const std::vector<std::uint8_t> inOneGo = Capture();
    const testing_support::Rgb panel = AtCanvas({375, 267});
    EXPECT_GT(panel.b, panel.r + 80) << "the panel is drawn over the scene";

    int beforeDrawingCalls = 0;
    ASSERT_TRUE(renderer.Draw(width, height, true, [&] { ++beforeDrawingCalls; }));
    EXPECT_EQ(beforeDrawingCalls, 1);
    EXPECT_TRUE(renderer.InterfacePending());
    // What the next frame's game code does before the interface is drawn: the panel turns yellow, the
    // box moves away, a new panel appears.
    badge->color = Color::FromRgb(0xFDD835);
    boxObject->transform().SetPosition({3, 0, 0});
    testing_support::StepFrames(1);
    renderer.FinishInterface();
    EXPECT_FALSE(renderer.InterfacePending());
    EXPECT_EQ(DrainGlErrors(), "");
    EXPECT_TRUE(Capture() == inOneGo) << "a deferred frame differs from the same frame drawn in one go";

    // Drawn again, the changes show.
    renderer.Draw(width, height);
    EXPECT_FALSE(Capture() == inOneGo);
    const testing_support::Rgb yellow = AtCanvas({375, 267});
    EXPECT_GT(yellow.r, yellow.b + 80);
}

TEST_F(GuiDeferredInterface, ADeferredFrameLeftWaitingGoesUnderTheNext) {
    ASSERT_TRUE(renderer.Draw(width, height, true));
    badge->color = Color::FromRgb(0xFDD835);
    testing_support::StepFrames(1);
    // The caller skips FinishInterface: the next Draw finishes the old interface first, then draws over.
    EXPECT_FALSE(renderer.Draw(width, height));
    EXPECT_FALSE(renderer.InterfacePending());
    Capture();
    const testing_support::Rgb yellow = AtCanvas({375, 267});
    EXPECT_GT(yellow.r, yellow.b + 80);
    EXPECT_EQ(DrainGlErrors(), "");
}

TEST_F(GuiDeferredInterface, PassTimesLeaveOutTheTimeBetweenTheTwoHalves) {
    PassTimer& timer = renderer.Timer();
    timer.Enable(true);
    ASSERT_TRUE(renderer.Draw(width, height, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    renderer.FinishInterface();
    float total = 0;
    for (float ms : timer.Sample().cpu) total += ms;
    EXPECT_GT(total, 0.0f);
    EXPECT_LT(total, 200.0f) << "the pause between the scene and the interface counted as drawing";
    EXPECT_GT(timer.Sample().cpu[static_cast<std::size_t>(RenderPass::Ui)], 0.0f);
    // A frame that waits for each pass is drawn in one go, so its passes are measured whole.
    timer.SetWaitPeriod(1);
    EXPECT_FALSE(renderer.Draw(width, height, true));
    EXPECT_TRUE(timer.Sample().waited);
    timer.Enable(false);
}
