// Runs the game in the desktop window, when the build has one.
#include "WindowRunner.h"

#include <cstdio>

#if SKIRMORA_HAS_DESKTOP
#include <algorithm>

#include "app/DrawingHeap.h"
#include "engine/core/app/Application.h"
#include "engine/core/audio/AudioClip.h"
#include "engine/core/audio/WavWriter.h"
#include "engine/core/base/Log.h"
#include "engine/core/storage/PreferencesStore.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/OpenAlAudio.h"
#include "engine/desktop/video/WebmMovieDecoder.h"
#endif

namespace app {

#if SKIRMORA_HAS_DESKTOP
int RunWindow(const Options& options, const eng::FrameStep& step) {
    KeepDrawingBuffersInTheHeap();
    // Movies are decoded only where they are seen.
    eng::MovieDecoder::SetFactory([] { return std::make_unique<eng::WebmMovieDecoder>(); });
    eng::DesktopRunSettings settings;
    settings.screenshotFile = options.screenshotFile;
    settings.screenshotTimes = options.screenshotTimes;
    settings.stats = options.stats;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.dataDir = options.dataDir.empty() ? eng::PreferencesStore::DefaultDataDir() : options.dataDir;
    // With --audio-out OpenAL's loopback device renders into the file instead of a sound card.
    eng::OpenAlAudio audio;
    eng::WavWriter wav;
    std::string error;
    bool opened;
    if (!options.audioOut.empty()) {
        if (!wav.Open(options.audioOut, eng::Audio::OUTPUT_RATE, error)) {
            std::fprintf(stderr, "skirmora: %s\n", error.c_str());
            return 1;
        }
        opened = audio.OpenLoopback([&wav](const float* samples, int frames) { wav.Write(samples, frames); },
                                    error);
    } else {
        opened = audio.OpenDevice(error);
    }
    if (opened) {
        audio.Install();
    } else {
        eng::Log::Warning("audio: " + error + "; the game runs silent");
        // Nothing will ever hear a sample: clips loaded from here on keep only their length.
        eng::AudioClip::SetStorage(eng::AudioClip::Storage::LengthOnly);
    }
    settings.onPause = [](bool paused) { eng::Audio::SetPaused(paused); };
    // Slow frames then take longer in real time instead of moving the game on further, so the match is the
    // one a headless run of the seed plays, frame for frame.
    const eng::FrameStep fixed = [&step](float) {
        return step(1.0f / static_cast<float>(std::max(eng::Application::targetFrameRate(), 1)));
    };
    const int code = eng::DesktopBackend(settings).Run(options.fixedStep ? fixed : step);
    audio.Uninstall();
    return code;
}
#else
int RunWindow(const Options&, const eng::FrameStep&) {
    std::fprintf(stderr, "skirmora: this build has no window; run with --headless\n");
    return 1;
}
#endif

}  // namespace app
