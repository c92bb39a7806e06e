// The ImGui debug panel: our own event routing (so it takes only what lands on it), the registered options
// drawn each frame while open, and a font atlas holding just the glyphs of the options' texts.
#include "engine/desktop/DebugPanelOverlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "engine/core/base/Log.h"
#include "engine/core/debug/DebugPanel.h"
#include "engine/desktop/ui/FontLocator.h"

namespace eng {
namespace {
// Shows the registered debug options in an ImGui window above the game. Handle turns window events
// into one pointer position, a press and wheel movement, and tells the caller whether the panel
// took the event. Draw passes that state to ImGui, builds the window and records where the window
// and its options landed. Handle tests later events against that recorded area, so hit testing
// follows the last drawn frame. The ImGui context, font and OpenGL backend are set up on the first
// draw while open.
constexpr float FONT_POINTS = 17.0f;
constexpr std::int64_t MOUSE = -1;
// The glyph ranges must outlive the atlas build; there is one panel per process.
ImVector<ImWchar> gRanges;

// Picks the decimals from the option's step: 5 shows none, 0.5 shows one, 0.05 shows two.
const char* NumberFormat(float increment) {
    if (increment >= 1.0f) return "%.0f";
    if (increment >= 0.1f) return "%.1f";
    return "%.2f";
}

void ApplyStyle() {
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 12.0f;
    style.FrameRounding = 6.0f;
    style.GrabRounding = 6.0f;
    style.WindowPadding = ImVec2(12, 10);
    style.ItemSpacing = ImVec2(8, 6);
    style.Colors[ImGuiCol_WindowBg] = ImVec4(1.0f, 1.0f, 1.0f, 0.92f);
    // Boxes and slider tracks stand out from the white panel.
    style.Colors[ImGuiCol_FrameBg] = ImVec4(0.84f, 0.88f, 0.92f, 1.0f);
    style.Colors[ImGuiCol_FrameBgHovered] = ImVec4(0.76f, 0.84f, 0.94f, 1.0f);
    style.Colors[ImGuiCol_FrameBgActive] = ImVec4(0.68f, 0.80f, 0.96f, 1.0f);
    style.Colors[ImGuiCol_Text] = ImVec4(0x26 / 255.0f, 0x32 / 255.0f, 0x38 / 255.0f, 1.0f);
}
}  // namespace

DebugPanelOverlay::~DebugPanelOverlay() {
    if (!context_) return;
    // The backend keeps its data in the current ImGui context, so this one must be selected before
    // the shutdown. The shutdown deletes OpenGL objects, so the window's OpenGL context must still
    // be alive and current here.
    ImGui::SetCurrentContext(context_);
    if (backendReady_) ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
}

// Only options drawn in the last frame are found; those under a collapsed category give nullptr.
// The pointer holds until the list is rebuilt by the next draw or cleared by closing.
const DebugPanelOverlay::Area* DebugPanelOverlay::OptionArea(const std::string& member) const {
    for (const auto& [name, a] : optionAreas_)
        if (name == member) return &a;
    return nullptr;
}

void DebugPanelOverlay::SetOpen(bool value) {
    if (value && !DebugPanel::IsStarted()) return;
    open_ = value;
    if (!open_) {
        // Closing lets go of a held press and forgets the areas, so nothing is hit where the panel
        // used to be.
        pointer_.reset();
        area_ = {};
        optionAreas_.clear();
    }
}

Vec2 DebugPanelOverlay::FingerPoint(const SDL_TouchFingerEvent& f, const WindowGeometry& g) {
    // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide is 400. The
    // result is in window units, as mouse events are, not in drawable pixels.
    return Vec2(f.x * static_cast<float>(g.windowWidth), f.y * static_cast<float>(g.windowHeight));
}

// Starts a press if the panel is open, the point lies on it and no other finger or button holds
// it. The first source keeps the panel until it lifts; a second finger is not taken here.
bool DebugPanelOverlay::PressAt(std::int64_t source, float x, float y) {
    if (!open_ || pointer_ || !area_.Contains(x, y)) return false;
    pointer_ = source;
    pointerX_ = x;
    pointerY_ = y;
    pressLatch_ = true;
    return true;
}

bool DebugPanelOverlay::Handle(const SDL_Event& e, const WindowGeometry& g) {
    if (!DebugPanel::IsStarted()) return false;
    const double seconds = static_cast<double>(e.common.timestamp) / 1000.0;
    switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.keysym.sym != SDLK_F1) return false;
            // Holding the key down sends repeats, which are swallowed without toggling again.
            if (e.key.repeat == 0) SetOpen(!open_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // Presses SDL made up from fingers arrive as fingers too.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (e.button.button != SDL_BUTTON_LEFT) return open_ && area_.Contains(e.button.x, e.button.y);
            return PressAt(MOUSE, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Hovering updates the position for highlights and the wheel, but the event still goes
            // on to the game; only a drag that began on the panel is taken. While a finger holds
            // the panel, the mouse cannot move the pointer.
            if (open_ && (!pointer_ || *pointer_ == MOUSE)) {
                pointerX_ = static_cast<float>(e.motion.x);
                pointerY_ = static_cast<float>(e.motion.y);
            }
            return pointer_ && *pointer_ == MOUSE;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            // A release counts only if the press was ours, wherever the pointer is by now, so a
            // drag may end outside the panel.
            if (!pointer_ || *pointer_ != MOUSE) return false;
            pointerX_ = static_cast<float>(e.button.x);
            pointerY_ = static_cast<float>(e.button.y);
            pointer_.reset();
            return true;
        case SDL_MOUSEWHEEL:
            if (!open_ || !area_.Contains(pointerX_, pointerY_)) return false;
            // Several wheel events can arrive between two frames; they add up until Draw hands
            // them over.
            wheel_ += static_cast<float>(e.wheel.y);
            return true;
        case SDL_FINGERDOWN: {
            const Vec2 p = FingerPoint(e.tfinger, g);
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            // The tap detector sees each finger first, and a finger it takes does not press the
            // panel.
            if (tap_.Down(id, p, seconds)) return true;
            return PressAt(id, p.x, p.y);
        }
        case SDL_FINGERMOTION: {
            const Vec2 p = FingerPoint(e.tfinger, g);
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            const bool taken = tap_.Move(id, p);
            if (pointer_ && *pointer_ == id) {
                pointerX_ = p.x;
                pointerY_ = p.y;
                return true;
            }
            return taken;
        }
        case SDL_FINGERUP: {
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            bool taken = tap_.Up(id, seconds);
            // The toggle may close the panel and reset pointer_, so the test below has to cope
            // with an empty one.
            if (tap_.TakeTap()) SetOpen(!open_);
            if (pointer_ && *pointer_ == id) {
                pointer_.reset();
                taken = true;
            }
            return taken;
        }
        default:
            return false;
    }
}

void DebugPanelOverlay::Cancel() {
    tap_.Cancel();
    pointer_.reset();
    // Without this, an abandoned press would still reach ImGui as one frame of button down.
    pressLatch_ = false;
}

// Creates what drawing needs, in two stages: the context with its style and font choice, then the
// OpenGL backend. It needs a current OpenGL context. A backend failure is final, so it is logged
// once and not tried again each frame.
bool DebugPanelOverlay::EnsureReady() {
    if (failed_) return false;
    if (backendReady_) return true;
    if (!context_) {
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the panel remembers nothing between runs and writes no files
        io.LogFilename = nullptr;
        ApplyStyle();
        FontFile font;
        std::string error;
        if (FontLocator::FindJapaneseFont(font, error)) {
            fontPath_ = font.path;
            fontFace_ = font.faceIndex;
        } else {
            // Not fatal: the empty fontPath_ makes the atlas fall back to ImGui's built-in font.
            Log::Error("debug panel: " + error);
        }
    }
    ImGui::SetCurrentContext(context_);
    if (!ImGui_ImplOpenGL3_Init("#version 150")) {
        failed_ = true;
        Log::Error("debug panel: the OpenGL backend of the panel did not start");
        return false;
    }
    backendReady_ = true;
    return true;
}

// Rebuilds the atlas when the set or order of registered containers differs from the one it was
// built for. It must run before ImGui::NewFrame, because ImGui locks the atlas during a frame.
void DebugPanelOverlay::RebuildFontIfNeeded() {
    std::vector<const void*> now;
    for (const auto& c : DebugPanel::Containers()) now.push_back(c.get());
    if (now == fontBuiltFor_ && ImGui::GetIO().Fonts->IsBuilt()) return;
    fontBuiltFor_ = now;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    if (fontPath_.empty()) {
        io.Fonts->AddFontDefault();
    } else {
        ImFontGlyphRangesBuilder builder;
        // The default Latin range covers the window title and the slider digits, which are not
        // among the option texts.
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddText("■");
        for (const auto& c : DebugPanel::Containers())
            for (const DebugOption& o : c->options()) {
                builder.AddText(o.category.c_str());
                builder.AddText(o.displayName.c_str());
            }
        // BuildRanges appends to the vector, so the ranges of the previous build must go first.
        gRanges.clear();
        builder.BuildRanges(&gRanges);
        ImFontConfig config;
        config.FontNo = fontFace_;
        if (!io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), FONT_POINTS, &config, gRanges.Data))
            io.Fonts->AddFontDefault();
    }
    io.Fonts->Build();
    // Before the first frame the backend makes the texture itself, with its other objects.
    if (drawnOnce_) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

void DebugPanelOverlay::BuildWindow() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Once);
    ImGui::SetNextWindowSize(
        ImVec2(std::min(340.0f, io.DisplaySize.x - 16), std::min(520.0f, io.DisplaySize.y - 16)),
        ImGuiCond_Once);
    optionAreas_.clear();
    bool keepOpen = true;
    if (ImGui::Begin("Debug options", &keepOpen, ImGuiWindowFlags_NoCollapse)) {
        for (const DebugOptionsContainer::Category& category : DebugPanel::ByCategory()) {
            // Skips before PushItemWidth, which keeps the push and pop below balanced.
            if (!ImGui::CollapsingHeader(category.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            // Sliders leave room for their label on the right.
            ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.55f);
            for (const DebugOption* o : category.options) {
                // The member name separates the ImGui ids of options that share a display name.
                ImGui::PushID(o->member.c_str());
                switch (o->kind) {
                    case DebugOption::Kind::Number: {
                        // An option without a getter shows its minimum.
                        const float value = o->getNumber ? o->getNumber() : o->minimum;
                        float edited = value;
                        if (ImGui::SliderFloat(o->displayName.c_str(), &edited, o->minimum, o->maximum,
                                               NumberFormat(o->increment),
                                               ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput) &&
                            o->Snap(edited) != value)
                            DebugPanel::SetNumber(*o, edited);
                        break;
                    }
                    case DebugOption::Kind::Toggle: {
                        bool on = o->getToggle && o->getToggle();
                        if (ImGui::Checkbox(o->displayName.c_str(), &on)) DebugPanel::SetToggle(*o, on);
                        break;
                    }
                    case DebugOption::Kind::Action:
                        if (ImGui::Button(o->displayName.c_str(), ImVec2(-FLT_MIN, 0))) DebugPanel::Press(*o);
                        break;
                }
                // ImGui reports the rectangle of the last submitted item, so this must directly
                // follow the option's widget.
                const ImVec2 min = ImGui::GetItemRectMin();
                const ImVec2 max = ImGui::GetItemRectMax();
                optionAreas_.emplace_back(o->member, Area{min.x, min.y, max.x - min.x, max.y - min.y});
                ImGui::PopID();
            }
            ImGui::PopItemWidth();
        }
    }
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    area_ = {pos.x, pos.y, size.x, size.y};
    // ImGui requires End even when Begin returned false for a window with nothing visible.
    ImGui::End();
    // Comes after area_ is stored, since SetOpen clears it; the other way round a closed panel
    // would keep its area.
    if (!keepOpen) SetOpen(false);
}

void DebugPanelOverlay::Draw(const WindowGeometry& g) {
    if (!open_ || !EnsureReady()) return;
    ImGui::SetCurrentContext(context_);
    RebuildFontIfNeeded();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(g.windowWidth), static_cast<float>(g.windowHeight));
    io.DisplayFramebufferScale =
        ImVec2(static_cast<float>(g.drawableWidth) / static_cast<float>(std::max(g.windowWidth, 1)),
               static_cast<float>(g.drawableHeight) / static_cast<float>(std::max(g.windowHeight, 1)));
    const std::uint64_t ticks = SDL_GetTicks64();
    io.DeltaTime =
        lastTicks_ == 0 ? 1.0f / 30.0f : std::max(static_cast<float>(ticks - lastTicks_) / 1000.0f, 0.001f);
    lastTicks_ = ticks;
    io.MousePos = pointerX_ < 0 ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(pointerX_, pointerY_);
    // A tap that starts and ends between two frames leaves pointer_ empty, but the latch still
    // shows it as down for this frame. The next frame reports it up, and ImGui sees a click.
    io.MouseDown[0] = pointer_.has_value() || pressLatch_;
    pressLatch_ = false;
    io.MouseWheel = wheel_;
    wheel_ = 0;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    BuildWindow();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // From now on the font texture exists, so a later atlas rebuild has to replace it.
    drawnOnce_ = true;
}

}  // namespace eng
