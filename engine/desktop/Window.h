// The SDL2 window with its OpenGL 3.3 core context, the game's name and icon.
#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace eng {

struct WindowSettings {
    std::string title = "Skirmora";
    int width = 450;  // window points, portrait by default
    int height = 800;
    bool resizable = true;
    bool hidden = false;  // tests draw without showing anything
    bool vsync = true;
    // The PNG the window manager shows for the window; empty: the game's icon among the assets.
    std::string iconFile;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and context; false with a message (naming the missing display when there is none).
    bool Open(const WindowSettings& settings, std::string& error);
    void Close();
    bool IsOpen() const { return window != nullptr; }

    void Swap() { SDL_GL_SwapWindow(window); }
    void ToggleFullscreen();
    // Size of the GL drawable in pixels (larger than the window on high-density screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    bool HasVsync() const { return vsync; }
    SDL_Window* Handle() const { return window; }
    std::string RendererName() const;
    bool HasIcon() const { return hasIcon; }
    // The name the desktop matches the window to its launcher entry by (the .desktop file's name).
    static constexpr const char* DESKTOP_ID = "org.skirmora.Skirmora";
    // The game's icon, below the asset folder.
    static constexpr const char* GAME_ICON = "icon/Skirmora.png";

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    bool videoStarted = false;
    bool padsStarted = false;
    bool hasIcon = false;
    void SetIcon(const std::string& file);
};

}  // namespace eng
