// The debug options panel of development builds, drawn with Dear ImGui over the game's picture.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/desktop/SdlInput.h"
#include "engine/desktop/ThreeFingerTap.h"

struct ImGuiContext;

namespace eng {

// Lists every registered options container by category in sort order: numbers as sliders within their range
// and step, switches as check boxes, actions as buttons. F1 or a three-finger tap opens and closes it once
// the game has started the panel. It takes only the input it uses: the toggles, and presses that land on its
// window (with the moves and the release that follow them); everything else goes on to the game. It draws
// on top of the finished picture and never changes the game's screen or layout.
class DebugPanelOverlay {
public:
    DebugPanelOverlay() = default;
    ~DebugPanelOverlay();
    DebugPanelOverlay(const DebugPanelOverlay&) = delete;
    DebugPanelOverlay& operator=(const DebugPanelOverlay&) = delete;

    // True when the event was the panel's.
    bool Handle(const SDL_Event& event, const WindowGeometry& geometry);
    // Lets go of every press (the window lost the focus).
    void Cancel();
    // Draws the panel when it is open, into the current GL context's drawable.
    void Draw(const WindowGeometry& geometry);

    bool IsOpen() const { return open_; }
    void SetOpen(bool value);
    // The panel's window in window points, as last drawn; empty while closed.
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;
        bool Contains(float px, float py) const {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };
    const Area& PanelArea() const { return area_; }
    // Where an option's control was last drawn (nullptr when it was not): tests press it like a tester.
    const Area* OptionArea(const std::string& member) const;

private:
    bool EnsureReady();
    void RebuildFontIfNeeded();
    void BuildWindow();
    bool PressAt(std::int64_t source, float x, float y);
    static Vec2 FingerPoint(const SDL_TouchFingerEvent& f, const WindowGeometry& g);

    ImGuiContext* context_ = nullptr;
    bool backendReady_ = false;
    bool drawnOnce_ = false;
    bool failed_ = false;
    bool open_ = false;
    ThreeFingerTap tap_;
    Area area_;
    std::vector<std::pair<std::string, Area>> optionAreas_;
    // The mouse (-1) or finger holding a press that began on the panel.
    std::optional<std::int64_t> pointer_;
    float pointerX_ = -1, pointerY_ = -1;
    bool pressLatch_ = false;  // a press and its release within one frame still count as a click
    float wheel_ = 0;
    std::uint64_t lastTicks_ = 0;
    std::string fontPath_;
    int fontFace_ = 0;
    std::vector<const void*> fontBuiltFor_;  // the containers whose texts the font atlas covers
};

}  // namespace eng
