// The window run of the game: SDL events, frames paced to the target frame rate, drawing, pausing,
// screenshots at given game times and frame statistics.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/app/FrameBackend.h"

namespace eng {

struct DesktopRunSettings {
    int width = 450;  // window points
    int height = 800;
    std::string screenshotFile;           // --screenshot FILE
    std::vector<double> screenshotTimes;  // --at S (seconds of game time since the start), repeatable
    bool stats = false;                   // --stats: frame-time percentiles at exit (screenshots not counted)
    std::string dataDir;                  // where F12 writes its screenshots
    bool hidden = false;                  // draw without showing the window (tests)
    // Called with true when the game pauses (minimised or focus lost) and false when it resumes;
    // the app pauses its music here.
    std::function<void(bool paused)> onPause;
};

// The window backend: SDL input, frames paced to the target rate, OpenGL drawing.
class DesktopBackend final : public FrameBackend {
public:
    explicit DesktopBackend(DesktopRunSettings settings) : settings_(std::move(settings)) {}
    // Opens the window and runs frames until `step` returns false or the window is closed.
    // Returns 0, or 1 when the window or its renderer could not start (the reason on standard error).
    int Run(const FrameStep& step) override;
    static int Run(const DesktopRunSettings& settings, const FrameStep& step) {
        return DesktopBackend(settings).Run(step);
    }

    // "shot.png" for a single time, "shot-3.00s.png" when several times share the file name.
    static std::string ScreenshotName(const std::string& file, double seconds, bool several);

private:
    DesktopRunSettings settings_;
};

}  // namespace eng
