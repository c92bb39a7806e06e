// Draws a frame of the game: every camera's view of the loaded scenes, post-processing, then the UI.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/desktop/Letterbox.h"
#include "engine/desktop/render/PassTimer.h"
#include "engine/desktop/render/PostProcess.h"
#include "engine/desktop/render/SceneRenderer.h"
#include "engine/desktop/ui/TextRenderer.h"
#include "engine/desktop/ui/UiBatch.h"
#include "engine/desktop/ui/UiPainter.h"

namespace eng {

class Camera;
class MeshRenderer;
class ParticleSystem;
class BlobShadow;
class Component;

class DesktopRenderer {
public:
    DesktopRenderer() : painter(batch, text) {}
    // Needs the window's GL context current. False with a message (a missing font names its package).
    bool Init(std::string& error);
    // Draws into the window's drawable of this size. `beforeDrawing` (when given) runs once what to draw
    // is gathered, right before the first drawing command, outside the pass times. With `deferInterface`
    // the scene is sent to the rasteriser and the interface laid out, but bringing the scene into the
    // window and drawing the interface over it wait for FinishInterface (a rasteriser on the CPU then
    // draws the scene while the game goes on). Returns whether that part waits; it does not when cameras
    // draw over the screens or the frame waits for each pass.
    bool Draw(int drawableWidth, int drawableHeight, bool deferInterface = false,
              const std::function<void()>& beforeDrawing = nullptr);
    // Brings the scene in and draws the interface laid out by a deferred Draw; nothing when none waits.
    // Nothing that changes a texture the interface samples may come between the two.
    void FinishInterface();
    bool InterfacePending() const { return interfacePending; }
    // Draws every kind of thing once, off the picture, so a software rasteriser builds its pipelines before
    // the first real frame instead of in the middle of a scene change.
    void WarmUp(int drawableWidth, int drawableHeight);

    const UiPainter& Ui() const { return painter; }
    TextRenderer& Text() { return text; }
    UiBatch& Batch() { return batch; }
    SceneRenderer& Scene() { return scene; }
    PostProcess& Post() { return post; }
    // Per-pass times of the last frame drawn, while enabled (--stats).
    PassTimer& Timer() { return timer; }

private:
    // What the renderer does with a component, found once per concrete class (dynamic casts through the
    // whole scene every frame cost more than the drawing of some passes).
    enum class Kind : std::uint8_t { Other, Mesh, Particles, Shadow, Camera, Light, Volume };
    Kind KindOf(Component& c);
    void Gather();
    void DrawCamera(const Camera& camera, bool first, const PixelRect& viewport);

    PassTimer timer;
    SceneRenderer scene;
    PostProcess post;
    UiBatch batch;
    TextRenderer text;
    UiPainter painter;
    std::vector<Camera*> cameras;
    // Cameras drawn after the screens, over them (the tap sparkles).
    std::vector<Camera*> overScreens;
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystem*> particles;
    std::vector<BlobShadow*> shadows;
    std::vector<const Material*> materialList;
    // By concrete class: a scene has a hundred-odd classes and thousands of components, so a list searched
    // per component costs a good share of the gathering.
    std::unordered_map<const std::type_info*, Kind> kinds;
    LightSetup light;
    PostProcessSettings postSettings;
    bool interfacePending = false;
    PixelRect interfaceViewport;
};

}  // namespace eng
