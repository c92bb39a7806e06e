// Scroll views: a finger that travels drags the list and clicks nothing, a still tap clicks, the wheel
// and the script scroll stop at the ends, and what is scrolled out of the viewport cannot be touched.
#include "engine/core/app/Application.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiScrollRect.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::StepFrames;

namespace {
class UiScrollRectTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(750, 1334, false);  // canvas units are pixels
        Loop::SetInputHook([] { Input::BeginFrame(); });
        auto* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<UiRect>()->Stretch();
        // A 400-unit viewport centred on the screen; the content is 1000 units of 100-unit rows.
        auto* view = GameObject::Create("List", &root->transform());
        view->AddComponent<UiRect>()->At({0, 0}, {300, 400});
        view->AddComponent<UiImage>()->color = Color{1, 1, 1, 0};
        scroll = view->AddComponent<UiScrollRect>();
        auto* content = GameObject::Create("Content", &view->transform());
        auto* c = content->AddComponent<UiRect>();
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta = {0, 1000};
        scroll->content = c;
        for (int i = 0; i < 10; ++i) {
            auto* row = GameObject::Create("Row" + std::to_string(i), &content->transform());
            auto* r = row->AddComponent<UiRect>();
            r->anchorMin = r->anchorMax = {0.5f, 1};
            r->At({0, -50.0f - 100.0f * static_cast<float>(i)}, {300, 100});
            row->AddComponent<UiImage>();
            rows.push_back(row->AddComponent<UiButton>());
            AddTo(rows.back()->OnClickAsObservable().Subscribe(
                      [this, i](const Unit&) { clicked.push_back(i); }),
                  *row);
        }
    }
    void TearDown() override {
        Loop::SetInputHook(nullptr);
        EngineTest::TearDown();
    }
    // The viewport spans y 467 … 867 on the screen; its top row is Row0 at first.
    void Finger(bool down, float y) {
        Input::SetFinger(0, down, {375, y});
        StepFrames(1);
    }
    UiScrollRect* scroll = nullptr;
    std::vector<UiButton*> rows;
    std::vector<int> clicked;
};
}  // namespace

TEST_F(UiScrollRectTest, ADragScrollsAndClicksNothingWhileAStillTapClicks) {
    Finger(true, 820);  // on Row0
    Finger(true, 870);
    Finger(true, 970);  // 150 units up in all
    Finger(false, 970);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 150);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(rows[0]->pressed);

    // Row2 lies 200 … 300 below the content's top, now 50 … 150 below the viewport's: screen y 817 … 717.
    Finger(true, 760);
    Finger(true, 765);  // a tremble under the drag threshold is still a tap
    Finger(false, 765);
    EXPECT_EQ(clicked, std::vector<int>{2});
}

TEST_F(UiScrollRectTest, WheelAndScriptScrollStopAtTheEnds) {
    EXPECT_FLOAT_EQ(scroll->MaxScroll(), 600);
    EXPECT_TRUE(EventSystem::Scroll({375, 667}, -3));  // towards the user: further down the list
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 3 * scroll->scrollSensitivity);
    scroll->ScrollBy(10000);
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 600);
    EXPECT_TRUE(EventSystem::Scroll({375, 667}, 100));
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0);
    EXPECT_FALSE(EventSystem::Scroll({375, 1200}, -1)) << "no list under the pointer";
}

TEST_F(UiScrollRectTest, RowsOutsideTheViewportCannotBeTouchedAndScrollIntoView) {
    // Row5 lies below the viewport: a tap where it would be reaches nothing.
    const float below = 867 - 550;
    Finger(true, below);
    Finger(false, below);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(EventSystem::HitTest({375, below}), nullptr);

    scroll->ScrollIntoView(*rows[5]->gameObject().GetComponent<UiRect>());
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 200);  // its bottom meets the viewport's bottom
    scroll->ScrollIntoView(*rows[0]->gameObject().GetComponent<UiRect>());
    EXPECT_FLOAT_EQ(scroll->ScrollPosition(), 0);
}
