// The sound manager on the software mixer: music that is asked for twice, plain loops and loop sections,
// the loop points in samples, cross-fades at volume 0, under a volume change and at time scale 0, two
// tracks within one fade, and the channel pool with its helper.
#include <gtest/gtest.h>

#include "engine/core/audio/AudioMixerGroup.h"
#include "engine/core/base/Time.h"
#include "engine/core/scene/GameObject.h"
#include "sound/SoundHelper.h"
#include "support/SoundFixture.h"

using namespace CommonLibrary;
using testing_support::SoundTest;
using testing_support::StepFrames;

namespace {

// Frames until `pred` holds, or -1 after `limit` frames.
template <class Pred>
int FramesUntil(Pred pred, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return i;
        StepFrames(1);
    }
    return -1;
}

TEST_F(SoundTest, TheThemeThatPlaysAlreadyIsNeitherRestartedNorReleveled) {
    manager->PlayBgm(Track(Tone("ThemeA", 4), 1, 3), 1, 0.5f);
    StepFrames(30);
    eng::AudioSource* src = manager->CurrentBgmSrc();
    const int position = src->timeSamples();
    const float volume = src->volume();
    SetBgmVolume(0.2f);
    // Another asset with the same clip name, another track volume: still the same music.
    EXPECT_EQ(manager->PlayBgm(Track(Tone("ThemeA", 4), 1, 3, 0.3f), 1, 0.5f), src);
    StepFrames(3);
    EXPECT_GT(src->timeSamples(), position);
    EXPECT_FLOAT_EQ(src->volume(), volume);
    EXPECT_FLOAT_EQ(manager->DesirableVolume(), 1.0f);
}

TEST_F(SoundTest, APlainLoopStartsAtFullVolumeAndALoopSectionFromSilence) {
    struct Case {
        float intro, end;
        float firstFrameVolume;
    };
    for (const Case& c : {Case{0, 0, 1.0f}, Case{1, 2.5f, 0.0f}}) {
        SCOPED_TRACE(c.end);
        SetUp();
        SetBgmVolume(0.5f);
        manager->PlayBgm(Track(Tone("Theme", 3), c.intro, c.end, 0.8f), 1, 0.5f);
        StepFrames(1);
        eng::AudioSource* main = manager->BgmSrcMain();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isPlaying());
        EXPECT_FLOAT_EQ(main->volume(), c.firstFrameVolume);
        StepFrames(20);
        EXPECT_FLOAT_EQ(manager->CurrentBgmSrc()->volume(), 0.4f) << "track 0.8 x rate 1 x setting 0.5";
        if (c.end == 0) {
            // Loops whole on one source, with no cross-fade and no second source.
            EXPECT_TRUE(main->loop());
            EXPECT_EQ(manager->EndLengthSamples(), 0);
            EXPECT_EQ(manager->BgmSrcSub(), nullptr);
            StepFrames(75);  // past the 3 s clip's end
            EXPECT_TRUE(main->isPlaying());
            EXPECT_EQ(manager->CurrentBgmSrc(), main);
        } else {
            EXPECT_FALSE(main->loop());
        }
        TearDown();
    }
}

TEST_F(SoundTest, LoopPointsOfThe44100HzExample) {
    manager->PlayBgm(Track(Tone("Long", 61), 3.5f, 60), 1, 0.5f);
    EXPECT_EQ(manager->IntroLengthSamples(), 154350);
    EXPECT_EQ(manager->EndLengthSamples(), 2646000);
    EXPECT_EQ(manager->IntroLengthStartCrossFadeSamples(), 143325);
    EXPECT_EQ(manager->EndLengthStartCrossFadeSamples(), 2634975);
    EXPECT_EQ(manager->BgmSrcSub()->timeSamples(), 154350) << "the second source waits at the intro's end";
}

TEST_F(SoundTest, MusicAtVolumeZeroKeepsCrossFadingAtItsLoopPoints) {
    SetBgmVolume(0);
    manager->PlayBgm(Track(Tone("Short", 2), 0.5f, 1.5f), 1, 0.5f);
    eng::AudioSource* main = manager->BgmSrcMain();
    eng::AudioSource* sub = manager->BgmSrcSub();
    int switches = 0;
    eng::AudioSource* last = manager->CurrentBgmSrc();
    for (int i = 0; i < 120; ++i) {  // 4 s: the 1 s loop section three times and more
        StepFrames(1);
        if (manager->CurrentBgmSrc() != last) ++switches;
        last = manager->CurrentBgmSrc();
        EXPECT_TRUE(main->isPlaying() || sub->isPlaying()) << "frame " << i;
        for (eng::AudioSource* s : {main, sub}) {
            if (s->isPlaying()) {
                EXPECT_FLOAT_EQ(s->volume(), 0.0f);
            }
        }
    }
    EXPECT_GE(switches, 3);
    // The incoming source starts a quarter second before the intro's end.
    EXPECT_GE(manager->CurrentBgmSrc()->timeSamples(), manager->IntroLengthStartCrossFadeSamples());
}

TEST_F(SoundTest, AVolumeChangeDuringACrossFadeIsOverwrittenByTheIncomingFade) {
    manager->PlayBgm(Track(Tone("Short", 2), 0.5f, 1.5f), 1, 0.5f);
    ASSERT_GE(FramesUntil([&] { return manager->IsBgmAudioSourceSwitching(); }), 0);
    StepFrames(3);
    manager->ChangeBgmVolume(0);
    EXPECT_FLOAT_EQ(manager->CurrentBgmSrc()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(manager->DesirableVolume(), 0.0f);
    StepFrames(20);
    EXPECT_FLOAT_EQ(manager->CurrentBgmSrc()->volume(), 1.0f) << "the fade's end was taken when it began";
}

TEST_F(SoundTest, TwoThemesAskedForWithinOneFadeStartTheLaterOneOnceForEachCall) {
    manager->PlayBgm(Track(Tone("First", 4), 1, 3), 1, 0.5f);
    StepFrames(30);
    auto a = Track(Tone("A", 4), 1, 3);
    auto b = Track(Tone("B", 4), 1, 3);
    manager->PlayBgm(a, 1, 0.5f);
    StepFrames(1);
    manager->PlayBgm(b, 1, 0.5f);
    eng::AudioSource* main = manager->BgmSrcMain();
    int restarts = 0;
    int lastPosition = main->timeSamples();
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        EXPECT_NE(main->clip(), a->Bgm()) << "frame " << i;
        // A playing source moves on every frame; one that did not was started again from 0.
        if (main->timeSamples() <= lastPosition) ++restarts;
        lastPosition = main->timeSamples();
    }
    EXPECT_EQ(main->clip(), b->Bgm());
    EXPECT_TRUE(main->isPlaying());
    EXPECT_EQ(restarts, 2);
}

TEST_F(SoundTest, AtTimeScaleZeroCrossFadesRunOnRealTimeWhileRampsFreeze) {
    manager->PlayBgm(Track(Tone("Short", 2), 0.5f, 1.5f), 1, 0.5f);
    StepFrames(20);
    eng::Time::SetTimeScale(0);
    ASSERT_GE(FramesUntil([&] { return manager->IsBgmAudioSourceSwitching(); }), 0);
    const int frames = FramesUntil([&] { return !manager->IsBgmAudioSourceSwitching(); }, 60);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17) << "half a second of real time at 30 frames a second";
}

TEST_F(SoundTest, AtTimeScaleZeroAFadeInRampFreezes) {
    eng::Time::SetTimeScale(0);
    // A SoundData track fades in on game time: nothing moves until time runs again.
    auto data = Effect("Ramped", 3);
    data->fadeInTime = 1.0f;
    manager->PlayBgm(data);
    StepFrames(30);
    EXPECT_FLOAT_EQ(manager->BgmSrcMain()->volume(), 0.0f);
    eng::Time::SetTimeScale(1);
    StepFrames(15);
    EXPECT_GT(manager->BgmSrcMain()->volume(), 0.3f);
    EXPECT_LT(manager->BgmSrcMain()->volume(), 0.7f);
}

TEST_F(SoundTest, ChannelsAreReusedInListOrderAndThePoolGrowsByOneWhenAllAreBusy) {
    auto se = eng::AudioMixerGroup::Get("Se");
    auto grouped = Effect("Grouped", 0.2f);
    grouped->localMixerGroup = se;
    eng::AudioSource* first = manager->PlaySe(grouped);
    eng::AudioSource* second = manager->PlaySe(Effect("Other", 0.2f));
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->ChannelList().size(), 2u);
    StepFrames(10);  // both have ended
    // The first idle channel in list order, and it keeps the group of the sound it played before.
    EXPECT_EQ(manager->PlaySe(Effect("NoGroup", 0.2f)), first);
    EXPECT_EQ(first->outputAudioMixerGroup(), se);
    EXPECT_EQ(manager->PlaySe(Effect("Next", 0.2f)), second);
    eng::AudioSource* third = manager->PlaySe(Effect("Third", 0.2f));
    EXPECT_EQ(manager->ChannelList().size(), 3u);
    EXPECT_EQ(manager->ChannelList().back(), third);
    EXPECT_FLOAT_EQ(third->volume(), 1.0f);
}

TEST_F(SoundTest, StoppingAHelpersSoundsStopsAChannelThePoolHasGivenToAnotherSound) {
    auto* helper = eng::GameObject::Create("Helper")->AddComponent<SoundHelper>();
    helper->OnPlaySound(Effect("Short", 0.1f));
    ASSERT_EQ(helper->AudioSourceList().size(), 1u);
    eng::AudioSource* channel = helper->AudioSourceList()[0].get();
    StepFrames(5);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(manager->PlaySe(Effect("Someone else's", 2)), channel);
    helper->OnStopSoundAll();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(helper->AudioSourceList().empty());
}

TEST_F(SoundTest, A3DSoundIsPlacedOnItsTargetAndAFinishedOneThereIsUsedAgain) {
    auto* target = eng::GameObject::Create("HitParticle");
    Settings().SetSeVolume(0.5f);
    eng::AudioSource* a = manager->Play3DSound(Effect("Hit", 0.2f), target->transform(), false);
    EXPECT_EQ(&a->gameObject(), target);
    EXPECT_FLOAT_EQ(a->spatialBlend(), 1.0f);
    EXPECT_EQ(a->rolloffMode(), eng::AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(a->maxDistance(), 25.0f);
    EXPECT_FLOAT_EQ(a->volume(), 0.5f);
    EXPECT_FALSE(a->loop());
    eng::AudioSource* b = manager->Play3DSound(Effect("Hit", 0.2f), target->transform(), false);
    EXPECT_NE(a, b) << "the first still plays";
    StepFrames(10);
    // A pooled bullet's hit node lives for the run: its finished sources are used again, not piled up.
    EXPECT_EQ(manager->Play3DSound(Effect("Hit", 0.2f), target->transform(), true), a);
    EXPECT_TRUE(a->loop());
    EXPECT_EQ(target->components().size(), 2u);
}

}  // namespace
