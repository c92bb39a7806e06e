// The particle destructor: it destroys its target (or its own object) on the first frame its emitters have
// all stopped, and nothing while any of them keeps playing.
#include <gtest/gtest.h>

#include "common/ParticleDestructor.h"
#include "support/Harness.h"

using CommonLibrary::ParticleDestructor;
using testing_support::StepFrames;

namespace {

eng::ParticleSettings Burst(bool looping) {
    eng::ParticleSettings s;
    s.looping = looping;
    s.duration = 0.2f;
    s.rateOverTime = 0;
    s.burstCount = 3;
    s.lifetimeMin = s.lifetimeMax = 0.3f;
    return s;
}

class ParticleDestructorTest : public testing_support::EngineTest {};

TEST_F(ParticleDestructorTest, DestroysItsOwnObjectOrItsTargetOnceTheParticlesStop) {
    for (bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget ? "with a target" : "without a target");
        auto* effect = eng::GameObject::Create("Effect");
        effect->AddComponent<eng::ParticleSystem>(Burst(false), 1);
        // A second, longer emitter on the same object keeps the effect alive until it ends too.
        eng::ParticleSettings longer = Burst(false);
        longer.lifetimeMin = longer.lifetimeMax = 0.8f;
        effect->AddComponent<eng::ParticleSystem>(longer, 2);
        auto* target = eng::GameObject::Create("Target");
        auto* destructor = effect->AddComponent<ParticleDestructor>();
        if (withTarget) destructor->destructorTarget = target;
        eng::Ref<eng::GameObject> effectRef(effect), targetRef(target);

        StepFrames(15);  // 0.5 s: the short emitter is done, the long one is not
        EXPECT_TRUE(effectRef);
        EXPECT_TRUE(targetRef);
        StepFrames(30);
        EXPECT_EQ(static_cast<bool>(effectRef), withTarget);
        EXPECT_EQ(static_cast<bool>(targetRef), !withTarget);
        if (targetRef) eng::GameObject::Destroy(target);
        if (effectRef) eng::GameObject::Destroy(effect);
        StepFrames(1);
    }
}

TEST_F(ParticleDestructorTest, ParticlesThatNeverStopDestroyNothing) {
    auto* effect = eng::GameObject::Create("Effect");
    effect->AddComponent<eng::ParticleSystem>(Burst(true), 1);
    effect->AddComponent<ParticleDestructor>();
    eng::Ref<eng::GameObject> ref(effect);
    StepFrames(300);
    EXPECT_TRUE(ref);
}

}  // namespace
