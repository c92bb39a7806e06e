// The animator's look is sampled when read: an animator read only now and then must show exactly what one
// read after every change shows, through state changes, triggers, Play and a controller taken away; float
// parameters keep each name's last value.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/anim/Animator.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;

namespace {

std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    AnimationLayer layer;
    layer.defaultState = "FadeIn";
    AnimationState fadeIn{"FadeIn", 0.5f, false, "Pulse", {}};
    fadeIn.tracks["alpha"].keys = {{0.0f, 0.0f}, {0.5f, 1.0f}};
    fadeIn.tracks["offsetY"].keys = {{0.0f, -20.0f}, {0.5f, 0.0f}};
    AnimationState pulse{"Pulse", 0.3f, true, "", {}};
    pulse.tracks["scale"].keys = {{0.0f, 1.0f}, {0.15f, 1.3f}, {0.3f, 1.1f}};
    AnimationState hide{"Hide", 0.2f, false, "", {}};
    hide.tracks["alpha"].keys = {{0.0f, 1.0f}, {0.2f, 0.0f}};
    hide.tracks["offsetX"].keys = {{0.0f, 0.0f}, {0.2f, 7.5f}};
    layer.states = {fadeIn, pulse, hide};
    c->layers.push_back(layer);
    c->triggers["Hide"] = "Hide";
    return c;
}

// The look worked out afresh from the state and time the animator is at now.
bool LooksAsItsTracksSay(const Animator& a) {
    const float got[4] = {a.alpha(), a.scale(), a.offset().x, a.offset().y};
    const float want[4] = {a.Track("alpha", 1.0f), a.Track("scale", 1.0f), a.Track("offsetX", 0.0f),
                           a.Track("offsetY", 0.0f)};
    return std::memcmp(got, want, sizeof got) == 0;
}

bool Same(const Animator& a, const Animator& b) {
    const float fa[4] = {a.alpha(), a.scale(), a.offset().x, a.offset().y};
    const float fb[4] = {b.alpha(), b.scale(), b.offset().x, b.offset().y};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}

}  // namespace

class AnimatorTest : public EngineTest {};

TEST_F(AnimatorTest, ALookReadNowAndThenIsTheLookReadAfterEveryChange) {
    auto* oftenObject = GameObject::Create("Often");
    auto* seldomObject = GameObject::Create("Seldom");
    Animator* often = oftenObject->AddComponent<Animator>();
    Animator* seldom = seldomObject->AddComponent<Animator>();
    const auto controller = Controller();
    for (Animator* a : {often, seldom}) a->SetController(controller);
    // Frames of uneven length, with changes between them; `often` is read after every step.
    for (int frame = 0; frame < 120; ++frame) {
        const float dt = frame % 5 == 0 ? 0.07f : 1.0f / 30.0f;
        if (frame == 40)
            for (Animator* a : {often, seldom}) a->SetTrigger("Hide");
        if (frame == 60)
            for (Animator* a : {often, seldom}) a->Play("Pulse", 0, 0.25f);
        if (frame == 70)
            for (Animator* a : {often, seldom}) a->speed = 2.0f;
        if (frame == 90) {
            for (Animator* a : {often, seldom}) a->SetController(nullptr);
            // The look stays as the controller left it until the next advance.
            EXPECT_TRUE(Same(*often, *seldom));
        }
        if (frame == 100)
            for (Animator* a : {often, seldom}) a->SetController(controller);
        if (frame == 110) {
            (void)seldom->alpha();  // read just before the change
            for (Animator* a : {often, seldom}) a->Play("Hide", 0, 0.5f);
            EXPECT_TRUE(LooksAsItsTracksSay(*seldom));
        }
        for (Animator* a : {often, seldom}) a->Advance(dt);
        (void)often->alpha();
        if (frame % 7 == 3 || frame == 91 || frame == 101) {
            SCOPED_TRACE(frame);
            EXPECT_TRUE(Same(*often, *seldom));
            // Without a controller (frames 90 to 99) that is the look of no tracks at all.
            EXPECT_TRUE(LooksAsItsTracksSay(*seldom));
        }
    }
    EXPECT_TRUE(Same(*often, *seldom));
}

TEST_F(AnimatorTest, FloatParametersKeepEachNamesLastValue) {
    auto* object = GameObject::Create("Floats");
    Animator* a = object->AddComponent<Animator>();
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);  // never set
    a->SetFloat("Speed", 1.5f);
    a->SetFloat("Spee", 2.0f);  // a prefix is another name
    a->SetFloat("Blend", -1.0f);
    a->SetFloat("Speed", 0.25f);
    EXPECT_EQ(a->GetFloat("Speed"), 0.25f);
    EXPECT_EQ(a->GetFloat("Spee"), 2.0f);
    EXPECT_EQ(a->GetFloat("Blend"), -1.0f);
    EXPECT_EQ(a->GetFloat("Speedy"), 0.0f);
}
