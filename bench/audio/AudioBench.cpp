// The frame cost of sound in a full match: a theme crossing its loop seams, a hit on every one of the
// fourteen characters at once (3D, heard from the camera) and a button sound, mixed to 48 kHz stereo as
// --audio-out does, plus the sound manager's own per-frame work. Reported as CPU microseconds per frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "engine/core/audio/Audio.h"
#include "engine/core/audio/AudioListener.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"
#include "sound/BgmDataAsset.h"
#include "sound/SoundFiles.h"
#include "sound/SoundManager.h"

namespace {
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_SoundOfAFourteenCharacterMatchFrame(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Loop::ResetForTests();
    CommonLibrary::SoundFiles::Register();
    CommonLibrary::SoundManager::CreateInstance();
    auto* sound = CommonLibrary::SoundManager::Instance();
    std::string bytes, error;
    eng::AssetPaths::ReadText("sound/bgm/PipTheme.json", bytes, error);
    auto theme = CommonLibrary::BgmDataAsset::Parse(bytes, "Chara/PipTheme");
    auto hit = CommonLibrary::SoundFiles::Effect("Hit");
    auto button = CommonLibrary::SoundFiles::Effect("ButtonOk");
    auto* camera = eng::GameObject::Create("MainCamera");
    camera->transform().SetPosition({0, 14, -14});
    camera->transform().LookAt({0, 0, 0});
    camera->AddComponent<eng::AudioListener>();
    std::vector<eng::GameObject*> hits;
    for (int i = 0; i < 14; ++i) {
        hits.push_back(eng::GameObject::Create("HitParticle"));
        hits.back()->transform().SetPosition(
            {static_cast<float>(i % 7) * 2.0f - 6, 0, static_cast<float>(i / 7) * 4.0f - 2});
    }
    double mixed = 0;
    eng::Audio::SetSink([&mixed](const float* s, int frames) { mixed += s[0] + s[2 * frames - 1]; });
    sound->PlayBgm(theme, 1, 0.5f);
    long frame = 0;
    double cpu = 0;
    for (auto _ : state) {
        // Every character's bullet ends with a hit each 0.3 s (the length of the sound): all 14 always sound.
        if (frame % 9 == 0) {
            for (auto* h : hits) sound->Play3DSound(hit, h->transform(), false);
            sound->PlaySe(button);
        }
        const double start = CpuSeconds();
        eng::Loop::Frame(1.0f / 30.0f);
        cpu += CpuSeconds() - start;
        ++frame;
    }
    benchmark::DoNotOptimize(mixed);
    state.counters["cpu_us_per_frame"] = cpu / static_cast<double>(frame) * 1e6;
    state.counters["share_of_33ms_frame_pct"] = cpu / static_cast<double>(frame) / (1.0 / 30.0) * 100;
    eng::Audio::SetSink(nullptr);
    eng::Loop::ResetForTests();
}
// 1350 frames: 45 s of play, with the theme passing its loop seam.
BENCHMARK(BM_SoundOfAFourteenCharacterMatchFrame)->Iterations(1350)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
