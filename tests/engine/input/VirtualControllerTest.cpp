// The virtual gamepad: the stick's finger goes down at the centre beyond the dead zone, is dragged in
// the stick's direction and lifts back at the centre; A and B press the topmost reachable marked button,
// never one a popup covers; the stick's finger presses no button on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/VirtualController.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "support/Harness.h"
#include "support/TraceCapture.h"

using namespace eng;
using testing_support::StepFrames;

namespace {
class VirtualControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(750, 1334, false);  // canvas units are pixels
        Loop::SetInputHook([] { Input::BeginFrame(); });
    }
    void TearDown() override {
        Loop::SetInputHook(nullptr);
        Input::ResetForTests();
        EngineTest::TearDown();
    }
    // The stick's touch this frame, or nullptr.
    static const Touch* StickTouch() {
        for (const Touch& t : Input::touches())
            if (t.fingerId == Input::STICK_FINGER) return &t;
        return nullptr;
    }
    // A full-screen canvas at `order` with a button at `pos`, counting its clicks under `name`.
    UiButton* ButtonOn(Transform* parent, const std::string& name, Vec2 pos) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<UiRect>()->At(pos, {200, 100});
        go->AddComponent<UiImage>();
        auto* b = go->AddComponent<UiButton>();
        AddTo(b->OnClickAsObservable().Subscribe([this, name](const Unit&) { clicks.push_back(name); }), *go);
        return b;
    }
    Transform* CanvasAt(int order, bool covering) {
        auto* root = GameObject::Create("Canvas" + std::to_string(order));
        root->AddComponent<Canvas>()->sortingOrder = order;
        root->AddComponent<UiRect>()->Stretch();
        // A popup's backdrop takes every touch that misses its own buttons.
        if (covering) root->AddComponent<UiImage>()->color = Color{0, 0, 0, 0.5f};
        return &root->transform();
    }
    std::vector<std::string> clicks;
};

TEST_F(VirtualControllerTest, TheStickDragsAFingerFromTheCentreAndLiftsItAtTheCentre) {
    const Vec2 centre(375, 667);
    // Inside the dead zone nothing touches the screen.
    VirtualController::SetStick({0.25f, 0});
    StepFrames(2);
    EXPECT_EQ(StickTouch(), nullptr);

    VirtualController::SetStick({0.8f, 0});
    StepFrames(1);
    ASSERT_NE(StickTouch(), nullptr);
    EXPECT_EQ(StickTouch()->phase, TouchPhase::Began);
    EXPECT_EQ(StickTouch()->position, centre);
    // Each frame the finger travels right by 0.8 x 2 screen heights per second.
    StepFrames(1);
    EXPECT_EQ(StickTouch()->phase, TouchPhase::Moved);
    EXPECT_NEAR(StickTouch()->position.x, centre.x + 0.8f * 2.0f * 1334.0f / 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(StickTouch()->position.y, centre.y);
    const Vec2 before = StickTouch()->position;
    // Leaning up-left: the finger turns with the stick; between the zones it stays down.
    VirtualController::SetStick({-0.15f, 0.15f});
    StepFrames(1);
    EXPECT_EQ(StickTouch()->phase, TouchPhase::Moved);
    EXPECT_LT(StickTouch()->position.x, before.x);
    EXPECT_GT(StickTouch()->position.y, before.y);
    EXPECT_TRUE(VirtualController::FingerDown());

    const Vec2 last = StickTouch()->position;
    VirtualController::SetStick({0.1f, 0});
    StepFrames(1);
    ASSERT_NE(StickTouch(), nullptr);
    EXPECT_EQ(StickTouch()->phase, TouchPhase::Ended);
    EXPECT_EQ(StickTouch()->position, last);
    StepFrames(1);
    EXPECT_EQ(StickTouch(), nullptr);
    // A stick pushed past its rim counts as fully leaning.
    VirtualController::SetStick({3, 4});
    EXPECT_FLOAT_EQ(VirtualController::Stick().x, 0.6f);
    EXPECT_FLOAT_EQ(VirtualController::Stick().y, 0.8f);
}

TEST_F(VirtualControllerTest, TheStickPressesNoButtonItStartsOn) {
    // A button right at the centre, where the stick's finger goes down and, after a flick, comes up.
    ButtonOn(CanvasAt(0, false), "Centre", {0, 0})->isDefault = true;
    VirtualController::SetStick({0.4f, 0});
    StepFrames(1);
    VirtualController::SetStick({0, 0});
    StepFrames(2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(VirtualControllerTest, AAndBPressTheTopmostReachableMarkedButton) {
    testing_support::TraceCapture capture("pad_button");
    const auto& pads = capture.events();
    Transform* screen = CanvasAt(0, false);
    UiButton* start = ButtonOn(screen, "Start", {0, -400});
    start->isDefault = true;
    ButtonOn(screen, "Other", {0, -200});
    // No cancel button on the screen: B presses nothing.
    EXPECT_EQ(VirtualController::Press(PadButton::B), nullptr);
    EXPECT_EQ(VirtualController::Press(PadButton::A), start);
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});

    // A popup on top: its own buttons are the ones pressed, and the start button it covers is not.
    Transform* popup = CanvasAt(10, true);
    UiButton* ok = ButtonOn(popup, "Ok", {0, 100});
    ok->isDefault = true;
    ButtonOn(popup, "Close", {0, -100})->isCancel = true;
    clicks.clear();
    VirtualController::Press(PadButton::A);
    VirtualController::Press(PadButton::B);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Close"}));

    // An OK that is not interactable is not pressed, and neither is the covered start button.
    ok->interactable = false;
    clicks.clear();
    EXPECT_EQ(VirtualController::Press(PadButton::A), nullptr);
    EXPECT_TRUE(clicks.empty());
    ASSERT_EQ(pads.size(), 5u);
    EXPECT_EQ(pads[1]["pressed"], "Start");
    EXPECT_EQ(pads[3]["button"], "B");
    EXPECT_EQ(pads[3]["pressed"], "Close");
    EXPECT_TRUE(pads[4]["pressed"].is_null());
}

}  // namespace
