// Where nobody listens, the layer moves on only the sources that play or fade; every source ends up
// exactly where moving all of them through the mixer puts it, through ends, stops, seeks, new clips,
// replays and a source destroyed while it plays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;

namespace {

struct State {
    double position;
    bool playing;
    bool operator==(const State&) const = default;
};

// Plays the same little story either through Audio::Update (no sink: only the moving sources are
// visited) or through Mix over every source with the same frame counts, and records every source after
// every frame.
std::vector<std::vector<State>> Play(bool throughUpdate) {
    Loop::ResetForTests();
    auto clip = [](float seconds, int rate) {
        return std::make_shared<AudioClip>("c", rate, 1,
                                           std::vector<float>(static_cast<size_t>(seconds * rate), 0.5f));
    };
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 7; ++i) {
        auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
        s->SetClip(clip(0.3f + 0.1f * static_cast<float>(i), i % 2 ? 44100 : 22050));
        sources.push_back(s);
    }
    sources[0]->SetLoop(true);
    sources[0]->SetPitch(1.3f);
    sources[2]->SetPitch(0);  // plays without moving
    sources[3]->SetClip(nullptr);
    for (AudioSource* s : sources) s->Play();  // source 3 has no clip: it does not start
    sources[6]->Play();                        // twice: listed once
    const std::vector<std::function<void()>> events = {
        [&] { sources[1]->Stop(); },
        [&] { sources[4]->SetClip(clip(1, 48000)); },  // stops it
        [&] { sources[4]->Play(); },
        [&] { sources[5]->SetTimeSamples(1 << 30); },  // to the end: it stops on the next move
        [&] {
            GameObject::DestroyImmediate(&sources[6]->gameObject());
            sources.pop_back();
        },
        [&] { sources[1]->Play(); },  // back after it was passed over as still
    };
    std::vector<std::vector<State>> record;
    double pending = 0;
    const float delta = 1.0f / 30.0f;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame % 5 == 2 && static_cast<size_t>(frame / 5) < events.size()) events[frame / 5]();
        if (throughUpdate) {
            Audio::Update(delta);
        } else {
            pending += static_cast<double>(delta) * Audio::OUTPUT_RATE;
            const int frames = static_cast<int>(pending);
            pending -= frames;
            Audio::Mix(nullptr, frames, ListenerPose{});
        }
        std::vector<State>& now = record.emplace_back();
        for (AudioSource* s : sources) now.push_back({s->position_, s->isPlaying()});
    }
    Loop::ResetForTests();
    return record;
}

TEST(SilentMove, OnlyTheMovingSourcesAreVisitedAndAllEndUpWhereTheMixerPutsThem) {
    Log::SetQuiet(true);
    const auto fast = Play(true);
    const auto plain = Play(false);
    ASSERT_EQ(fast.size(), plain.size());
    for (std::size_t f = 0; f < fast.size(); ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(fast[f].size(), plain[f].size());
        for (std::size_t i = 0; i < fast[f].size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(fast[f][i].position, plain[f][i].position);
            EXPECT_EQ(fast[f][i].playing, plain[f][i].playing);
        }
    }
    // The story has sources that end, loop and stand: the record is not all one thing.
    EXPECT_TRUE(plain.back()[0].playing);
    EXPECT_FALSE(plain.back()[5].playing);
    Log::SetQuiet(false);
}

}  // namespace
