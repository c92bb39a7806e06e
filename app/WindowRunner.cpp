// Runs the game in the desktop window, when the build has one.
#include "WindowRunner.h"

#include <cstdio>

#if SKIRMORA_HAS_DESKTOP
#include "engine/core/storage/PreferencesStore.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/video/FfmpegMovieDecoder.h"
#endif

namespace app {

#if SKIRMORA_HAS_DESKTOP
int RunWindow(const Options& options, const eng::FrameStep& step) {
    // Movies are decoded only where they are seen.
    eng::MovieDecoder::SetFactory([] { return std::make_unique<eng::FfmpegMovieDecoder>(); });
    eng::DesktopRunSettings settings;
    settings.screenshotFile = options.screenshotFile;
    settings.screenshotTimes = options.screenshotTimes;
    settings.stats = options.stats;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.dataDir = options.dataDir.empty() ? eng::PreferencesStore::DefaultDataDir() : options.dataDir;
    return eng::DesktopBackend(settings).Run(step);
}
#else
int RunWindow(const Options&, const eng::FrameStep&) {
    std::fprintf(stderr, "skirmora: this build has no window; run with --headless\n");
    return 1;
}
#endif

}  // namespace app
