// The window loop. Game time stands still while the window is minimised or has lost the focus it had.
#include "engine/desktop/DesktopBackend.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/core/app/Application.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Time.h"
#include "engine/core/loop/Loop.h"
#include "engine/desktop/DesktopRenderer.h"
#if SKIRMORA_DEVELOPMENT_BUILD
#include "engine/desktop/DebugPanelOverlay.h"
#endif
#include "engine/desktop/FrameStats.h"
#include "engine/desktop/Screenshot.h"
#include "engine/desktop/SdlInput.h"
#include "engine/desktop/Window.h"
#include "engine/desktop/render/GlProgram.h"

namespace eng {
namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class WindowRun {
public:
    WindowRun(const DesktopRunSettings& runSettings, const std::function<bool(float)>& frameStep)
        : settings(runSettings), step(frameStep) {
        pendingShots = settings.screenshotTimes;
        std::sort(pendingShots.begin(), pendingShots.end());
        severalShots = pendingShots.size() > 1;
    }

    int Run();

private:
    bool Start();
    void PumpEvents(bool wait);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    bool Paused() const { return minimised || (hadFocus && !focused); }
    void SetPaused(bool paused);
    void UpdateGeometry();
    void RenderFrame();
    void TakeDueScreenshots();
    void SaveScreenshot(const std::string& path);
    void PlaceInputMethod();
    // Draws the frame (showing the one before first); with `defer` the interface may wait for
    // FinishPicture (see `pipelined`).
    void DrawPicture(bool defer = false);
    // Draws what a deferred DrawPicture left and sends it to the rasteriser.
    void FinishPicture();
    // Keeps the pass times of a frame whose drawing is complete until its swap.
    void FrameComplete();
    // Shows the frame drawn last, if it has not been shown yet; the swap's time goes to its pass times.
    void PresentPending();
    bool ShotDue() const;
    // Development builds: the debug panel sees each event first and keeps the ones it uses.
    bool PanelTakes(const SDL_Event& e);

    const DesktopRunSettings& settings;
    const std::function<bool(float)>& step;
    Window window;
#if SKIRMORA_DEVELOPMENT_BUILD
    DebugPanelOverlay panel;  // after the window: it lets go of its GL objects while the context lives
#endif
    DesktopRenderer renderer;
    SdlInput input;
    FrameStats stats;
    Screenshot shot;
    WindowGeometry geometry;
    std::vector<double> pendingShots;
    bool severalShots = false;
    bool quit = false, minimised = false, focused = false, hadFocus = false, paused = false;
    bool f12 = false, redraw = false, glErrorReported = false;
    // On a rasteriser that draws on the CPU a frame is finished in three steps, so the game thread's own
    // work overlaps the rasteriser's: the scene is sent off and the interface laid out (then the loop
    // sleeps while the scene is drawn); the next frame begins by drawing the interface over it, which
    // the rasteriser draws while that frame simulates; the swap that shows it comes right before that
    // frame's own drawing. The picture shows one frame later than it would drawn in one go.
    bool pipelined = false;
    bool framePending = false;   // drawn but not yet shown
    bool passesPending = false;  // the pass times of the frame drawn last wait for its swap
    bool lastWaited = false;     // the frame drawn last waited for each pass
    PassSample drawnPasses;      // the pass times of the frame drawn last, once complete
    double renderMs = 0, screenshotMs = 0;
};

bool WindowRun::Start() {
    WindowSettings ws;
    ws.width = settings.width;
    ws.height = settings.height;
    ws.hidden = settings.hidden;
    std::string error;
    if (!window.Open(ws, error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return false;
    }
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "skirmora: %s\n", error.c_str());
        return false;
    }
    window.DrawableSize(geometry.drawableWidth, geometry.drawableHeight);
    renderer.WarmUp(geometry.drawableWidth, geometry.drawableHeight);
    const std::string rendererName = window.RendererName();
    pipelined = rendererName.find("llvmpipe") != std::string::npos ||
                rendererName.find("softpipe") != std::string::npos ||
                rendererName.find("swrast") != std::string::npos;
    if (settings.stats) {
        renderer.Timer().Enable(true);
        // Every 16th frame waits for each pass, so a software rasteriser's work is seen pass by pass;
        // those frames stay out of the frame-time percentiles.
        renderer.Timer().SetWaitPeriod(16);
    }
    // SDL starts with text input on; it belongs to the focused input field only.
    SDL_StopTextInput();
    const Uint32 flags = SDL_GetWindowFlags(window.Handle());
    focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
    hadFocus = focused;
    UpdateGeometry();
    Loop::SetRenderHook([this] { RenderFrame(); });
    return true;
}

void WindowRun::UpdateGeometry() {
    window.WindowSize(geometry.windowWidth, geometry.windowHeight);
    window.DrawableSize(geometry.drawableWidth, geometry.drawableHeight);
    // The engine's screen is the game's picture inside the window; labels and touches use its pixels.
    // (The game's own resolution request is for phones; a window keeps its size.)
    const PixelRect vp = Letterbox(geometry.drawableWidth, geometry.drawableHeight).Viewport();
    const bool full = (SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    Screen::SetResolution(vp.width, vp.height, full);
}

void WindowRun::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            redraw = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            hadFocus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            redraw = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit = true;
            break;
        default:
            break;
    }
}

void WindowRun::PumpEvents(bool wait) {
    SDL_Event e;
    bool have = wait ? SDL_WaitEventTimeout(&e, 200) != 0 : SDL_PollEvent(&e) != 0;
    while (have) {
        if (e.type == SDL_QUIT) {
            quit = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(e.window);
            UpdateGeometry();
        } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) {
            window.ToggleFullscreen();
        } else if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F12) {
            f12 = true;
        } else if (PanelTakes(e)) {
            // the panel's own
        } else if (!paused || Gamepads::IsDeviceEvent(e)) {
            input.Handle(e, geometry);
        }
        have = SDL_PollEvent(&e) != 0;
    }
}

bool WindowRun::PanelTakes(const SDL_Event& e) {
#if SKIRMORA_DEVELOPMENT_BUILD
    return panel.Handle(e, geometry);
#else
    (void)e;
    return false;
#endif
}

void WindowRun::DrawPicture(bool defer) {
    // The swap of the frame on the way comes after this frame's gathering, which the rasteriser's
    // drawing of that frame can overlap, and before this frame's first drawing command, which the swap
    // would otherwise wait for too.
    const bool deferred =
        renderer.Draw(geometry.drawableWidth, geometry.drawableHeight, defer, [this] { PresentPending(); });
    framePending = passesPending = true;
    lastWaited = renderer.Timer().Sample().waited;
    if (!deferred) FrameComplete();
}

void WindowRun::FinishPicture() {
    if (!renderer.InterfacePending()) return;
    renderer.FinishInterface();
    FrameComplete();
    glFlush();
}

void WindowRun::FrameComplete() {
#if SKIRMORA_DEVELOPMENT_BUILD
    panel.Draw(geometry);
#endif
    drawnPasses = renderer.Timer().Sample();
}

void WindowRun::PresentPending() {
    if (!framePending) return;
    FinishPicture();
    framePending = false;
    const auto swapStart = Clock::now();
    window.Swap();
    if (passesPending && renderer.Timer().Enabled()) {
        drawnPasses.cpu[static_cast<std::size_t>(RenderPass::Present)] +=
            static_cast<float>(Ms(Clock::now() - swapStart));
        stats.RecordPasses(drawnPasses);
    }
    passesPending = false;
}

bool WindowRun::ShotDue() const {
    return f12 || (!pendingShots.empty() && Time::unscaledTime() + 1e-6 >= pendingShots.front());
}

void WindowRun::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    if (paused) {
        input.Cancel();
#if SKIRMORA_DEVELOPMENT_BUILD
        panel.Cancel();
#endif
    }
    if (settings.onPause) settings.onPause(paused);
}

void WindowRun::SaveScreenshot(const std::string& path) {
    shot.Capture(geometry.drawableWidth, geometry.drawableHeight);
    std::string error;
    if (shot.Save(path, error)) {
        std::printf("skirmora: screenshot %s\n", path.c_str());
    } else {
        Log::Error("screenshot: " + error);
    }
}

void WindowRun::TakeDueScreenshots() {
    const double now = Time::unscaledTime();
    while (!pendingShots.empty() && now + 1e-6 >= pendingShots.front()) {
        const double at = pendingShots.front();
        pendingShots.erase(pendingShots.begin());
        SaveScreenshot(DesktopBackend::ScreenshotName(settings.screenshotFile, at, severalShots));
    }
    if (f12) {
        f12 = false;
        char stamp[64];
        const std::time_t t = std::time(nullptr);
        std::strftime(stamp, sizeof(stamp), "screenshot-%Y%m%d-%H%M%S.png", std::localtime(&t));
        const std::string folder = settings.dataDir.empty() ? "." : settings.dataDir;
        SaveScreenshot(folder + "/" + stamp);
    }
}

void WindowRun::RenderFrame() {
    const auto start = Clock::now();
    // A screenshot reads the whole picture of the frame it names, so that frame is drawn in one go.
    const bool shotDue = ShotDue();
    DrawPicture(pipelined && !shotDue);
    // The rasteriser starts on what is queued now instead of at the swap.
    if (pipelined) glFlush();
    if (shotDue) {
        // Reading the picture back and writing the file are not the game's frame time.
        const auto shotStart = Clock::now();
        TakeDueScreenshots();
        const double ms = Ms(Clock::now() - shotStart);
        screenshotMs += ms;
        drawnPasses.cpu[static_cast<std::size_t>(RenderPass::Readback)] += static_cast<float>(ms);
    }
    if (!glErrorReported) {
        if (const std::string errors = DrainGlErrors(); !errors.empty()) {
            // Once is enough to point at the problem; a broken frame would repeat it every frame.
            glErrorReported = true;
            Log::Error("OpenGL reported " + errors + " while drawing a frame");
        }
    }
    renderMs += Ms(Clock::now() - start) - screenshotMs;
}

void WindowRun::PlaceInputMethod() {
    // The input method's candidate list opens at the caret of the field being typed into.
    Rect caret;
    if (!renderer.Ui().FocusedCaret(caret)) return;
    const float sx =
        static_cast<float>(geometry.windowWidth) / static_cast<float>(std::max(geometry.drawableWidth, 1));
    const float sy =
        static_cast<float>(geometry.windowHeight) / static_cast<float>(std::max(geometry.drawableHeight, 1));
    SDL_Rect r{static_cast<int>(caret.x * sx),
               static_cast<int>((static_cast<float>(geometry.drawableHeight) - caret.y - caret.height) * sy),
               std::max(1, static_cast<int>(caret.width * sx)),
               std::max(1, static_cast<int>(caret.height * sy))};
    SDL_SetTextInputRect(&r);
}

int WindowRun::Run() {
    if (!Start()) return 1;
    auto last = Clock::now();
    bool first = true;
    while (!quit) {
        const auto frameStart = Clock::now();
        // The last frame's interface goes to the rasteriser first, to be drawn while this frame simulates.
        const bool waitedBefore = lastWaited;
        FinishPicture();
        const double finishMs = Ms(Clock::now() - frameStart);
        PumpEvents(false);
        if (quit) break;
        SetPaused(Paused());
        if (paused) {
            // No game time passes; redraw what is there when the window is uncovered.
            PresentPending();
            if (redraw && !minimised) {
                DrawPicture();
                passesPending = false;  // a paused redraw is not one of the game's frames
                PresentPending();
            }
            redraw = false;
            PumpEvents(true);
            last = Clock::now();
            continue;
        }
        redraw = false;
        UpdateGeometry();
        input.SyncTextInput();
        const float target = 1.0f / static_cast<float>(std::max(Application::targetFrameRate(), 1));
        const float delta =
            first ? target : static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
        first = false;
        last = frameStart;

        renderMs = screenshotMs = 0;
        const auto simStart = Clock::now();
        const bool more = step(delta);
        const double frameMs = Ms(Clock::now() - simStart) - screenshotMs;
        input.FrameDone();
        PlaceInputMethod();
        double presentMs = 0;
        if (!pipelined) {
            const auto swapStart = Clock::now();
            PresentPending();
            presentMs = Ms(Clock::now() - swapStart);
        }
        // A frame is timed from its start to the next one's, whichever frame's drawing it finishes; the
        // frames that waited for each pass (and so those finishing one) are left out.
        if (!(pipelined && waitedBefore) && !lastWaited)
            stats.Record(std::max(frameMs - renderMs, 0.0), finishMs + renderMs + presentMs);
        if (!more) break;
        // Vsync may already have waited; sleep off whatever is left of this frame's share.
        const auto due =
            frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(target));
        if (Clock::now() < due) std::this_thread::sleep_until(due);
    }
    PresentPending();
    Loop::SetRenderHook(nullptr);
    for (double at : pendingShots)
        std::fprintf(stderr, "skirmora: no screenshot at %.2f s: the run ended at %.2f s\n", at,
                     Time::unscaledTime());
    if (settings.stats) {
        std::printf("skirmora: %s\n", stats.Report().c_str());
        if (const std::string passes = stats.PassReport(); !passes.empty()) {
            std::size_t begin = 0;
            while (begin < passes.size()) {
                const std::size_t end = std::min(passes.find('\n', begin), passes.size());
                std::printf("skirmora: %s\n", passes.substr(begin, end - begin).c_str());
                begin = end + 1;
            }
        }
    }
    std::fflush(stdout);
    return 0;
}
}  // namespace

int DesktopBackend::Run(const FrameStep& step) {
    WindowRun run(settings_, step);
    return run.Run();
}

std::string DesktopBackend::ScreenshotName(const std::string& file, double seconds, bool several) {
    return several ? Screenshot::TimedName(file, seconds) : file;
}

}  // namespace eng
