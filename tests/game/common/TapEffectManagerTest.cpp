// Tap effects: off until switched on, one pooled sparkle per touch-down at the touch point, and a burst
// that the pool already held enough copies for makes no new objects.
#include <gtest/gtest.h>

#include "common/TapEffectManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/loop/Loop.h"
#include "support/Harness.h"

using CommonLibrary::TapEffect;
using CommonLibrary::TapEffectManager;
using eng::Input;
using eng::Vec2;

namespace {

// A short frame, so a burst of taps lands within one sparkle's life.
constexpr float SHORT_FRAME = 1.0f / 300.0f;

class TapEffectManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TapEffectManager::RegisterTemplate();
        manager = TapEffectManager::Instance();
        ASSERT_NE(manager, nullptr);
        Frame(false, {0, 0});  // Start preloads the pool
    }
    static void Frame(bool down, Vec2 at, float dt = 1.0f / 30.0f) {
        Input::SetFinger(0, down, at);
        Input::BeginFrame();
        eng::Loop::Frame(dt);
    }
    // Six separate taps within a few hundredths of a second.
    static void Burst() {
        for (int i = 0; i < 6; ++i) {
            Frame(true, {100.0f + 60.0f * i, 400}, SHORT_FRAME);
            Frame(false, {100.0f + 60.0f * i, 400}, SHORT_FRAME);
        }
    }
    int InUse() const {
        int n = 0;
        for (const auto& s : manager->tapEffectBase->loadedLists) n += s.isUsing ? 1 : 0;
        return n;
    }
    std::size_t Copies() const { return manager->tapEffectBase->loadedLists.size(); }
    TapEffectManager* manager = nullptr;
};

TEST_F(TapEffectManagerTest, StartsOffWithFiveParkedCopiesAndIgnoresTouches) {
    EXPECT_FALSE(manager->IsActive());
    EXPECT_EQ(Copies(), 5u);
    Burst();
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(Copies(), 5u);
}

TEST_F(TapEffectManagerTest, ASixTapBurstNeedsSixCopiesAndTheNextBurstMakesNone) {
    manager->SetIsActive(true);
    Burst();
    EXPECT_EQ(InUse(), 6);
    EXPECT_EQ(Copies(), 6u);
    for (int i = 0; i < 45; ++i) Frame(false, {0, 0});  // every sparkle finishes and goes back
    EXPECT_EQ(InUse(), 0);
    for (const auto& s : manager->tapEffectBase->loadedLists)
        EXPECT_EQ(s.item->transform().parent(), &manager->transform());
    Burst();
    EXPECT_EQ(InUse(), 6);
    EXPECT_EQ(Copies(), 6u);
}

TEST_F(TapEffectManagerTest, AHeldFingerMakesOneSparkleAtTheTouchDownPoint) {
    manager->SetIsActive(true);
    const Vec2 down{200, 900};
    Frame(true, down);
    for (int i = 1; i <= 5; ++i) Frame(true, down + Vec2(20.0f * i, -10.0f * i));
    EXPECT_EQ(InUse(), 1);
    TapEffect* effect = nullptr;
    for (const auto& s : manager->tapEffectBase->loadedLists)
        if (s.isUsing) effect = s.item.get();
    ASSERT_NE(effect, nullptr);
    // It sits where the touch went down, one world unit further along z than the converted point.
    const eng::Vec3 seen = manager->targetCamera->WorldToScreenPoint(effect->transform().position());
    EXPECT_NEAR(seen.x, down.x, 0.01f);
    EXPECT_NEAR(seen.y, down.y, 0.01f);
    const eng::Vec3 converted = manager->targetCamera->ScreenToWorldPoint(eng::Vec3(down.x, down.y, 10.0f));
    EXPECT_NEAR(effect->transform().position().z - converted.z, 1.0f, 1e-4f);
    EXPECT_TRUE(effect->gameObject().GetComponent<eng::ParticleSystem>()->IsPlaying());
}

}  // namespace
