// The software mixer: positions move with the virtual clock at the clip's own rate and pitch, clips end or
// wrap, seeks are clamped, 3D sources fade linearly to silence at their maximum distance, and the WAV
// writer's file reads back as what was mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/AudioListener.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/audio/WavWriter.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {

std::shared_ptr<AudioClip> Flat(float seconds, int rate = 44100, float value = 0.5f) {
    return std::make_shared<AudioClip>(
        "flat", rate, 1, std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(rate)), value));
}

AudioSource* Source(const std::shared_ptr<AudioClip>& clip) {
    auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
    s->SetClip(clip);
    return s;
}

using AudioMix = EngineTest;

TEST_F(AudioMix, PositionsFollowTheClockAtTheClipsRateAndPitch) {
    struct Case {
        int rate;
        float pitch;
        int afterOneSecond;
    };
    for (const Case& c :
         {Case{44100, 1, 44100}, Case{48000, 1, 48000}, Case{44100, 2, 88200}, Case{22050, 0.5f, 11025}}) {
        SCOPED_TRACE(c.rate);
        AudioSource* s = Source(Flat(3, c.rate));
        s->SetPitch(c.pitch);
        s->Play();
        StepFrames(30);
        EXPECT_NEAR(s->timeSamples(), c.afterOneSecond, 1);
    }
}

TEST_F(AudioMix, AClipEndsAndRewindsOrWrapsWhenLooping) {
    AudioSource* once = Source(Flat(0.5f));
    AudioSource* looping = Source(Flat(0.5f));
    looping->SetLoop(true);
    once->Play();
    looping->Play();
    StepFrames(20);  // 0.67 s
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->timeSamples(), 0);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->timeSamples(), 44100 * 2 / 3 - 22050, 2);
}

TEST_F(AudioMix, SeeksAreClampedToTheClip) {
    AudioSource* s = Source(Flat(1));
    s->SetTimeSamples(-500);
    EXPECT_EQ(s->timeSamples(), 0);
    s->SetTimeSamples(1 << 30);
    EXPECT_EQ(s->timeSamples(), 44100);
}

TEST_F(AudioMix, A3DSourceFadesLinearlyToSilenceAtItsMaximumDistance) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* s = Source(Flat(1));
    s->SetSpatialBlend(1);
    s->SetRolloffMode(AudioRolloffMode::Linear);
    s->SetMaxDistance(25);
    const ListenerPose ears = Audio::CurrentListener();
    ASSERT_TRUE(ears.present);
    struct Case {
        float distance, gain;
    };
    for (const Case& c : {Case{0.5f, 1}, Case{13, 0.5f}, Case{25, 0}, Case{40, 0}}) {
        SCOPED_TRACE(c.distance);
        s->transform().SetPosition({0, 0, c.distance});  // straight ahead: no pan
        float left = 0, right = 0;
        Audio::SpatialGains(*s, ears, left, right);
        EXPECT_NEAR(left, c.gain, 1e-5);
        EXPECT_NEAR(right, c.gain, 1e-5);
    }
}

TEST_F(AudioMix, TheWavFileReadsBackAsTheMix) {
    const auto path = std::filesystem::temp_directory_path() / ("mix-" + std::to_string(::getpid()) + ".wav");
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path.string(), Audio::OUTPUT_RATE, error)) << error;
    Audio::SetSink([&](const float* samples, int frames) { wav.Write(samples, frames); });
    AudioSource* s = Source(Flat(0.5f, 48000, 0.25f));
    s->SetVolume(0.5f);
    s->Play();
    StepFrames(30);
    Audio::SetSink(nullptr);
    ASSERT_TRUE(wav.Close());
    auto back = AudioClip::LoadFile(path.string(), "back", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->frequency(), 48000);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->samples(), 48000);
    EXPECT_NEAR(back->data()[2 * 1000], 0.125f, 1e-3);     // while it plays: level times volume
    EXPECT_NEAR(back->data()[2 * 30000 + 1], 0.0f, 1e-6);  // after the half-second clip
    std::filesystem::remove(path);
}

// A window keeps clips as 16-bit: every sample is the value the device would have been given for the
// float, across the decoder's block seams, and the mixer plays such a clip as it plays the float one. A
// window without a sound device keeps only the length: its sources move on exactly as far, in silence.
TEST_F(AudioMix, SixteenBitAndLengthOnlyClipsPlayLikeTheFloatOne) {
    const auto path = std::filesystem::temp_directory_path() / ("pcm-" + std::to_string(::getpid()) + ".wav");
    constexpr int FRAMES = 10007;  // two and a half decoding blocks
    std::vector<float> signal(2 * FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        signal[2 * i] = 0.9f * std::sin(static_cast<float>(i) * 0.05f);
        signal[2 * i + 1] = 0.3f * std::cos(static_cast<float>(i) * 0.011f);
    }
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path.string(), 44100, error)) << error;
    wav.Write(signal.data(), FRAMES);
    ASSERT_TRUE(wav.Close());
    std::shared_ptr<AudioClip> clips[3];
    const AudioClip::Storage storages[3] = {AudioClip::Storage::Float, AudioClip::Storage::Pcm16,
                                            AudioClip::Storage::LengthOnly};
    for (int k = 0; k < 3; ++k) {
        AudioClip::SetStorage(storages[k]);
        clips[k] = AudioClip::LoadFile(path.string(), "clip", error);
        ASSERT_NE(clips[k], nullptr) << error;
        EXPECT_EQ(clips[k]->samples(), FRAMES);
        EXPECT_EQ(clips[k]->channels(), 2);
    }
    AudioClip::SetStorage(AudioClip::Storage::Float);
    std::filesystem::remove(path);
    const AudioClip &floats = *clips[0], &pcm = *clips[1], &bare = *clips[2];
    EXPECT_EQ(pcm.data(), nullptr);
    ASSERT_NE(pcm.pcm16(), nullptr);
    EXPECT_EQ(bare.data(), nullptr);
    EXPECT_EQ(bare.pcm16(), nullptr);
    int mismatches = 0;
    for (std::size_t i = 0; i < 2u * FRAMES; ++i)
        mismatches += pcm.pcm16()[i] != AudioClip::ToPcm16(floats.data()[i]);
    EXPECT_EQ(mismatches, 0);

    std::vector<float> mixed[3];
    int position[3] = {};
    for (int k = 0; k < 3; ++k) {
        Audio::SetSink([&](const float* samples, int frames) {
            mixed[k].insert(mixed[k].end(), samples, samples + 2 * frames);
        });
        AudioSource* s = Source(clips[k]);
        s->SetPitch(0.75f);  // between samples: the interpolation reads both kinds alike
        s->Play();
        StepFrames(6);
        position[k] = s->timeSamples();
        Audio::SetSink(nullptr);
        s->Stop();
        StepFrames(1);  // its fade-out tail goes unheard, before the next one plays
    }
    ASSERT_EQ(mixed[0].size(), mixed[1].size());
    ASSERT_EQ(mixed[0].size(), mixed[2].size());
    float worst = 0, loudestBare = 0;
    for (std::size_t i = 0; i < mixed[0].size(); ++i) {
        worst = std::max(worst, std::abs(std::clamp(mixed[0][i], -1.0f, 1.0f) - mixed[1][i]));
        loudestBare = std::max(loudestBare, std::abs(mixed[2][i]));
    }
    EXPECT_LT(worst, 1.0f / 32767.0f);
    EXPECT_EQ(loudestBare, 0.0f);
    EXPECT_GT(position[0], 0);
    EXPECT_EQ(position[1], position[0]);
    EXPECT_NEAR(position[2], position[0], 1);  // moved in one step, as sources are without a sink
}

}  // namespace

namespace {

TEST_F(AudioMix, APausedLayerMovesNothingAndGoesOnWhereItStopped) {
    AudioSource* s = Source(Flat(3));
    s->Play();
    StepFrames(30);
    const int at = s->timeSamples();
    Audio::SetPaused(true);  // the window lost its focus
    StepFrames(30);
    EXPECT_EQ(s->timeSamples(), at);
    Audio::SetPaused(false);
    StepFrames(30);
    EXPECT_NEAR(s->timeSamples(), at + 44100, 1);
}

}  // namespace
