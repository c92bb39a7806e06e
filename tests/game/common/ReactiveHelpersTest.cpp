// Singleton components, click thinning, animation-end waits and the number count-up.
#include <cmath>

#include "common/ReactiveHelpers.h"
#include "common/SingletonComponent.h"
#include "engine/core/base/Time.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiRect.h"
#include "support/Harness.h"

using namespace eng;
using namespace CommonLibrary;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
// Checks helpers whose results depend on frames and time. Apart from the singleton test, the tests
// subscribe to a stream, tie the subscription to an object with AddTo so that it ends with that
// object, then advance the loop with StepFrames and compare what arrived with the expected frame
// or value counts. Unless a step length is given, a frame lasts 1/30 s, so 15 frames make 0.5 s.
struct Registered : SingletonComponent<Registered> {};

std::shared_ptr<AnimatorController> OneState(const std::string& name, float length) {
    std::string error;
    // The name goes into the JSON text unescaped, so it must not contain quotes or backslashes. A
    // failed parse is reported with its reason, but EXPECT does not stop the function and the null
    // controller is still returned; ASSERT cannot be used here because it needs a function
    // returning void.
    auto c = AnimatorController::Parse(
        R"({"layers":[{"states":[{"name":")" + name + R"(","length":)" + std::to_string(length) + "}]}]}",
        "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}
using Helpers = EngineTest;
}  // namespace

TEST_F(Helpers, SecondSingletonComponentIsIgnoredAndNeverTakesOver) {
    auto* first = GameObject::Create("a")->AddComponent<Registered>();
    auto* second = GameObject::Create("b")->AddComponent<Registered>();
    EXPECT_EQ(Registered::Instance(), first);
    // DestroyImmediate acts within the call, so Instance() can be read without stepping a frame.
    // The second component still exists at this point but is not promoted.
    GameObject::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Registered::Instance(), nullptr);
    (void)second;
    Registered::CreateInstance();
    ASSERT_NE(Registered::Instance(), nullptr);
    EXPECT_EQ(Registered::Instance()->gameObject().name(), "(anonymous namespace)::Registered");
}

TEST_F(Helpers, ThinnedClicksPassOncePerThirtyFrames) {
    auto* go = GameObject::Create("button");
    auto* button = go->AddComponent<UiButton>();
    int clicks = 0;
    AddTo(OnClickAsObservableWithFrame(button, 30).Subscribe([&](const Unit&) { ++clicks; }), *go);
    StepFrames(1);
    // Counting from this frame F, the later clicks come at F + 10, F + 20, F + 29 and F + 30. The
    // window is 30 frames long, so only the last of them passes.
    const auto first = Time::frameCount();
    button->Click();
    StepFrames(10);
    button->Click();
    StepFrames(10);
    button->Click();
    EXPECT_EQ(clicks, 1);
    while (Time::frameCount() < first + 29) StepFrames(1);
    button->Click();
    EXPECT_EQ(clicks, 1) << "29 frames after the first click is still inside the window";
    StepFrames(1);
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(Helpers, EndWaitFiresOnceAtTheEndOfAnyStateWhenNoNameIsGiven) {
    auto* go = GameObject::Create("anim");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(OneState("FadeOut", 0.5f));
    std::vector<std::string> fired;
    eng::AddTo(EndAsObservable(animator, "", 0).Subscribe([&](const AnimatorStateInfo& i) {
        fired.push_back(i.name);
    }),
               *go);
    StepFrames(15);  // one frame settles the animator, then 0.5 s
    EXPECT_TRUE(fired.empty());
    // The first of the 15 frames only settles the animator, which leaves 14/30 s, about 0.47 s, of
    // the state played. Two more frames carry it past 0.5 s.
    StepFrames(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"FadeOut"}));
    StepFrames(30);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Helpers, EndWaitStopsWithoutFiringWhenTheAnimatorIsDeactivated) {
    auto* go = GameObject::Create("anim");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(OneState("Show", 0.2f));
    bool fired = false, completed = false;
    eng::AddTo(EndAsObservable(animator, "Show", 0)
                   .Subscribe([&](const AnimatorStateInfo&) { fired = true; }, [&] { completed = true; }),
               *go);
    // Two frames leave the 0.2 s state unfinished when the object is switched off. The 20 frames
    // after switching it on again would be long enough to finish it, so silence there means that
    // the wait has ended and was not merely paused.
    StepFrames(2);
    go->SetActive(false);
    StepFrames(20);
    go->SetActive(true);
    StepFrames(20);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(completed);
}

TEST_F(Helpers, CountUpPublishesBelowTheEndAndCompletes) {
    auto* go = GameObject::Create("counter");
    std::vector<std::int64_t> values;
    bool completed = false;
    eng::AddTo(
        NumberCountAsObservable(*go->AddComponent<UiRect>(), std::int64_t{0}, std::int64_t{100}, 1.0f, false)
            .Subscribe([&](const std::int64_t& v) { values.push_back(v); }, [&] { completed = true; }),
        *go);
    // At 1/60 s a frame the count rises by 100/60, about 1.67, so some 59 values lie below 100
    // within the second, and the remaining frames leave room for completion. The end value itself
    // is not published; a subscriber that needs it has to set it on completion.
    StepFrames(70, 1.0f / 60.0f);
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(completed);
    EXPECT_NEAR(static_cast<double>(values.size()), 59, 1);
    EXPECT_EQ(values.front(), 1);  // 1.67 truncated
    EXPECT_LT(values.back(), 100);

    // The same count over floats keeps the fraction: the first value is about 1.667 where the
    // integer count gave 1.
    std::vector<float> floats;
    eng::AddTo(NumberCountAsObservable(*go->GetComponent<UiRect>(), 0.0f, 100.0f, 1.0f, false)
                   .Subscribe([&](const float& v) { floats.push_back(v); }),
               *go);
    StepFrames(2, 1.0f / 60.0f);
    ASSERT_FALSE(floats.empty());
    EXPECT_NEAR(floats.front(), 100.0f / 60.0f, 1e-3);
}

TEST_F(Helpers, CountUpWithStoppedClockPublishesNothingUnlessRealtime) {
    auto* go = GameObject::Create("counter");
    auto* c = go->AddComponent<UiRect>();
    int scaled = 0, realtime = 0;
    bool scaledDone = false;
    Time::SetTimeScale(0);
    eng::AddTo(NumberCountAsObservable(*c, 0.0f, 1.0f, 0.5f, false)
                   .Subscribe([&](const float&) { ++scaled; }, [&] { scaledDone = true; }),
               *c);
    eng::AddTo(
        NumberCountAsObservable(*c, 0.0f, 1.0f, 0.5f, true).Subscribe([&](const float&) { ++realtime; }), *c);
    StepFrames(60);
    // The time scale is shared by the whole engine, so it is put back before the checks.
    Time::SetTimeScale(1);
    EXPECT_EQ(scaled, 0);
    EXPECT_FALSE(scaledDone);
    EXPECT_GT(realtime, 10);
}

TEST_F(Helpers, DelaysEndWithoutFiringWhenTheirObjectGoes) {
    auto* go = GameObject::Create("owner");
    auto* c = go->AddComponent<UiRect>();
    bool frameFired = false, timeFired = false;
    // Both delays would be due only after the object is gone: it is destroyed after 2 frames,
    // against 5 frames here and 0.2 s, or 6 frames, below. The 20 frames that follow outlast both.
    eng::AddTo(DelayFrame(*c, 5).Subscribe([&](const Unit&) { frameFired = true; }), *c);
    eng::AddTo(DelayTime(*c, 0.2f).Subscribe([&](const Unit&) { timeFired = true; }), *c);
    StepFrames(2);
    GameObject::Destroy(go);
    StepFrames(20);
    EXPECT_FALSE(frameFired);
    EXPECT_FALSE(timeFired);

    // The counterpart: the same delay on a living object does fire by its fifth frame, so the
    // silence above is due to the destroyed owner.
    auto* other = GameObject::Create("other")->AddComponent<UiRect>();
    eng::AddTo(DelayFrame(*other, 5).Subscribe([&](const Unit&) { frameFired = true; }), *other);
    StepFrames(5);
    EXPECT_TRUE(frameFired);
}
