// Virtual cameras following with damping, the brain's choice and blends, shakes dying away, aberration.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/base/Time.h"
#include "engine/core/camera/CameraBrain.h"
#include "engine/core/camera/ChromaticAberrationControl.h"
#include "engine/core/camera/ImpulseSource.h"
#include "engine/core/camera/VirtualCamera.h"
#include "engine/core/scene/Camera.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::StepFrames;

namespace {

// Gives each test a tagged main camera with a brain on it. Tests add virtual cameras through
// Fixed, step frames so that the brain moves the real camera, and read the outcome from that
// camera's transform. Impulses are reached through static calls rather than through the scene, so
// they are cleared on both sides of a test to keep one test's shake out of the next.
class CameraRigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ImpulseSource::ClearAll();
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
    }
    void TearDown() override {
        ImpulseSource::ClearAll();
        EngineTest::TearDown();
    }
    // A virtual camera standing still at `position` (no targets), looking along +Z.
    VirtualCamera* Fixed(const Vec3& position, int priority, float fov = 60) {
        auto* go = GameObject::Create("vcam");
        go->transform().SetPosition(position);
        auto* vcam = go->AddComponent<VirtualCamera>();
        vcam->priority = priority;
        vcam->fieldOfView = fov;
        return vcam;
    }
    Vec3 CameraPosition() const { return camera->transform().position(); }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// The goal is the target plus the offset: (3, 0, 4) + (0, 6, -8) = (3, 6, -4). The aim point is
// the target plus lookAtOffset, (3, 1, 4).
TEST_F(CameraRigTest, UndampedCameraSitsAtTheOffsetAndLooksAtTheTarget) {
    auto* player = GameObject::Create("player");
    player->transform().SetPosition({3, 0, 4});
    auto* vcam = Fixed({0, 0, 0}, 10, 40);
    vcam->followOffset = {0, 6, -8};
    vcam->lookAtOffset = {0, 1, 0};
    vcam->SetFollow(&player->transform());
    vcam->SetLookAt(&player->transform());
    StepFrames(1);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(3, 6, -4)), 0, 1e-4f);
    const Vec3 toAim = glm::normalize(Vec3(3, 1, 4) - Vec3(3, 6, -4));
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(camera->transform().forward(), toAim), 1, 1e-4f);
    EXPECT_EQ(camera->fieldOfView, 40);

    // A second move shows that nothing lags: one frame later the camera is at the new goal, (-2,
    // 6, -8).
    player->transform().SetPosition({-2, 0, 0});
    StepFrames(1);
    EXPECT_NEAR(glm::distance(CameraPosition(), Vec3(-2, 6, -8)), 0, 1e-4f);
}

// The damping time is one second, or 30 frames. One percent of the 10 unit gap is left by then,
// hence 9.9; a steady exponential approach would keep about 0.858 of the gap each frame.
TEST_F(CameraRigTest, DampedFollowClosesNinetyNinePercentOfTheGapInTheDampingTime) {
    auto* player = GameObject::Create("player");
    auto* vcam = Fixed({0, 0, 0}, 10);
    vcam->followOffset = {0, 0, 0};
    vcam->followDamping = 1.0f;
    vcam->SetFollow(&player->transform());
    StepFrames(1);
    EXPECT_NEAR(CameraPosition().x, 0, 1e-5f);  // enabled: it starts on its goal, without damping

    player->transform().SetPosition({10, 0, 0});
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        const float x = CameraPosition().x;
        EXPECT_GT(x, last);  // approaches steadily and never overshoots
        EXPECT_LT(x, 10);
        last = x;
    }
    EXPECT_NEAR(last, 9.9f, 0.01f);
}

TEST_F(CameraRigTest, BrainShowsTheHighestPriorityEnabledCameraAndTheNewestAmongEquals) {
    // Without a blend the position changes in the same frame as the choice, so it can be checked
    // at once.
    brain->blendCurve = BlendCurve::Cut;
    auto* low = Fixed({1, 0, 0}, 5);
    auto* high = Fixed({2, 0, 0}, 20);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveCamera(), high);
    EXPECT_EQ(CameraPosition().x, 2);
    high->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveCamera(), low);
    // Same priority as `low` but enabled later, so it wins the tie.
    auto* equal = Fixed({3, 0, 0}, 5);
    StepFrames(1);
    EXPECT_EQ(brain->ActiveCamera(), equal);
    GameObject::Destroy(&equal->gameObject());
    // Destroy takes effect at the end of a frame, so it takes a second frame for the brain to
    // choose without the destroyed camera.
    StepFrames(2);
    EXPECT_EQ(brain->ActiveCamera(), low);
}

TEST_F(CameraRigTest, SwitchBlendsOverTheBlendTime) {
    struct BlendCase {
        BlendCurve curve;
        // EaseInOut expects 3t² - 2t³, which is 0.15625 at t = 0.25, so x = 1.875. At t = 0.5 both
        // blending curves give one half, x = 6.
        float atQuarter;  // x a quarter of the way through the blend from x = 0 to x = 12
        float atHalf;
    };
    for (BlendCase c :
         {BlendCase{BlendCurve::Linear, 3, 6}, BlendCase{BlendCurve::EaseInOut, 12 * 0.15625f, 6},
          BlendCase{BlendCurve::Cut, 12, 12}}) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        // This replaces `camera` and `brain`, so the blend settings have to be made after it.
        SetUp();
        brain->blendTime = 0.8f;  // 24 frames
        brain->blendCurve = c.curve;
        Fixed({0, 0, 0}, 10, 40);
        StepFrames(1);
        auto* next = Fixed({12, 0, 0}, 20, 80);
        // The frame of the switch is the blend's time zero. The next 6 of 24 frames make a quarter
        // and 12 make a half.
        StepFrames(1);  // the switch: the view is still the old one unless cut
        EXPECT_NEAR(CameraPosition().x, c.curve == BlendCurve::Cut ? 12 : 0, 1e-4f);
        StepFrames(6);
        EXPECT_NEAR(CameraPosition().x, c.atQuarter, 1e-3f);
        StepFrames(6);
        EXPECT_NEAR(CameraPosition().x, c.atHalf, 1e-3f);
        if (c.curve == BlendCurve::Linear) {
            // The field of view blends along with the position: half-way from 40 to 80 is 60.
            EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
        }
        // That makes 23 of 24 frames, so a blend is still running; the next frame ends it, exactly
        // on the new camera's values.
        StepFrames(11);
        EXPECT_EQ(brain->IsBlending(), c.curve != BlendCurve::Cut);
        StepFrames(1);
        EXPECT_EQ(CameraPosition().x, 12);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(brain->ActiveCamera(), next);
        EXPECT_EQ(camera->fieldOfView, 80);
        TearDown();
    }
}

TEST_F(CameraRigTest, SwitchBackDuringABlendStartsFromTheViewOnScreen) {
    brain->blendTime = 1.0f;
    brain->blendCurve = BlendCurve::Linear;
    Fixed({0, 0, 0}, 10);
    StepFrames(1);
    auto* next = Fixed({12, 0, 0}, 20);
    // One frame for the switch and then 15 of the blend's 30.
    StepFrames(16);  // half-way: x = 6
    const float onScreen = CameraPosition().x;
    EXPECT_NEAR(onScreen, 6, 1e-3f);
    next->SetEnabled(false);
    StepFrames(1);
    EXPECT_NEAR(CameraPosition().x, onScreen, 1e-4f);  // no jump back to the blend's start
    // The way back is a full blend of its own, 30 frames from x = 6 to 0, so 15 frames bring it to
    // 3 and 15 more to rest.
    StepFrames(15);
    EXPECT_NEAR(CameraPosition().x, onScreen / 2, 1e-3f);
    StepFrames(15);
    EXPECT_EQ(CameraPosition().x, 0);
}

// Samples all 18 frames of the shake, comparing the largest offset of the first six with that of
// the last six, since a single frame may happen to pass near zero.
TEST_F(CameraRigTest, ImpulseShakesTheViewThenComesToRest) {
    auto* vcam = Fixed({0, 2, 0}, 10);
    auto* source = GameObject::Create("shake")->AddComponent<ImpulseSource>();
    source->amplitude = 0.5f;
    source->duration = 0.6f;  // 18 frames
    StepFrames(1);
    const Vec3 rest = vcam->transform().position();
    source->GenerateImpulse();
    float early = 0, late = 0;
    for (int frame = 0; frame < 18; ++frame) {
        StepFrames(1);
        const float offset = glm::distance(CameraPosition(), rest);
        // The bound is the amplitude times the square root of two, about 0.707: the length that
        // two perpendicular swings of 0.5 each would reach.
        EXPECT_LE(offset, 0.5f * std::sqrt(2.0f) + 1e-4f);
        if (frame < 6) early = std::max(early, offset);
        if (frame >= 12) late = std::max(late, offset);
    }
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(late, early / 4);  // the envelope has fallen well off in the last third
    // One frame past the duration the shake must add exactly nothing, so the position is compared
    // without a tolerance.
    StepFrames(1);
    EXPECT_EQ(CameraPosition(), rest);
    EXPECT_EQ(ImpulseSource::ActiveCount(Time::time()), 0);
    EXPECT_EQ(brain->UnshakenPosition(), rest);
}

// No frame passes between the two impulses, so both are sampled at the same age and differ only in
// force: 1 + 2 gives three times the first displacement.
TEST_F(CameraRigTest, ImpulsesInFlightAddUpAndForceScalesThem) {
    auto* source = GameObject::Create("shake")->AddComponent<ImpulseSource>();
    source->direction = {1, 0, 0};
    source->GenerateImpulse(1.0f);
    const float one = ImpulseSource::Displacement(Time::time()).x;
    source->GenerateImpulse(2.0f);
    EXPECT_NEAR(ImpulseSource::Displacement(Time::time()).x, 3 * one, 1e-5f);
    EXPECT_EQ(ImpulseSource::ActiveCount(Time::time()), 2);
    // An impulse whose age equals its duration no longer counts as active.
    EXPECT_EQ(ImpulseSource::ActiveCount(Time::time() + source->duration), 0);
}

TEST(ChromaticAberrationControlTest, WritesReachTheVolumesProfileClamped) {
    PostProcessVolume volume;
    ChromaticAberrationControl control(&volume);
    ASSERT_TRUE(control.IsValid());
    control.SetEnabled(true);
    control.SetIntensity(0.3f);
    EXPECT_TRUE(volume.profile->chromaticAberration.enabled);
    EXPECT_FLOAT_EQ(volume.profile->chromaticAberration.intensity, 0.3f);
    EXPECT_FLOAT_EQ(control.intensity(), 0.3f);
    control.SetIntensity(1.5f);
    EXPECT_FLOAT_EQ(control.intensity(), 1.0f);
    control.SetIntensity(-0.1f);
    EXPECT_FLOAT_EQ(control.intensity(), 0.0f);

    // Without a volume the control can still be called: the write has no effect and enabled()
    // reads false.
    ChromaticAberrationControl none(nullptr);
    none.SetEnabled(true);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(none.enabled());
}

}  // namespace
