// SDL2 window and context creation, full screen and vsync, the window's icon.
#include "engine/desktop/Window.h"

#include <epoxy/gl.h>
#include <png.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"

namespace eng {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touches arrive as touches; the mouse is turned into a finger by the backend itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window's class (X11) and application id (Wayland) name the launcher entry, so the desktop shows
    // the entry's icon and name for the running game; a value the user set is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", DESKTOP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", DESKTOP_ID, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        error = std::string("cannot open a window: ") + SDL_GetError();
        if ((display == nullptr || *display == 0) && (wayland == nullptr || *wayland == 0))
            error += " (no display: run under xvfb-run, or use --headless)";
        return false;
    }
    videoStarted = true;
    // Screensaver inhibition and the sound server show the game by this name.
    SDL_SetHint(SDL_HINT_APP_NAME, settings.title.c_str());
    // Controllers are optional: without the subsystem the game is played by touch and mouse.
    padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted) Log::Warning(std::string("gamepad: controllers unavailable: ") + SDL_GetError());
    // Without a display SDL falls back to drawing off screen, where a player would see nothing; that is
    // only wanted when asked for by name (SDL_VIDEODRIVER=offscreen, for screenshots without X).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
        error = "cannot open a window: no display (run under xvfb-run, or use --headless)";
        Close();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width, settings.height, flags);
    if (window == nullptr) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SetIcon(settings.iconFile.empty() ? AssetPaths::Path(GAME_ICON) : settings.iconFile);
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; this driver offers " + RendererName();
        Close();
        return false;
    }
    vsync = false;
    if (settings.vsync) {
        // Adaptive sync first, then plain; without either the loop paces itself.
        vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    }
    if (!vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

void Window::Close() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    if (window != nullptr) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    padsStarted = false;
    hasIcon = false;
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted = false;
}

void Window::SetIcon(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        Log::Warning("window icon " + file + ": " + image.message);
        return;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        Log::Warning("window icon " + file + ": " + image.message);
        png_image_free(&image);
        return;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(
            pixels.data(), static_cast<int>(image.width), static_cast<int>(image.height), 32,
            static_cast<int>(PNG_IMAGE_ROW_STRIDE(image)), SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface) {
        Log::Warning("window icon " + file + ": " + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface.get());  // SDL keeps its own copy
    hasIcon = true;
}

void Window::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window, &width, &height); }

std::string Window::RendererName() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

}  // namespace eng
