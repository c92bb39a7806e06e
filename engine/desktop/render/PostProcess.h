// The scene's off-screen target and its way into the window: smoothing, aberration, scale-up.
#pragma once
#include <epoxy/gl.h>

#include <string>

#include "engine/desktop/render/GlProgram.h"
#include "engine/desktop/render/SceneRenderer.h"

namespace eng {

struct PostProcessSettings {
    bool chromaticAberration = false;
    float chromaticIntensity = 0.0f;  // 0..1
};

class PostProcess {
public:
    // Pictures taller than this draw their 3D scene at this height and scale it up (the interface stays
    // at the window's resolution): a software rasteriser's cost grows with the pixels.
    static constexpr int MAX_SCENE_HEIGHT = 1280;

    ~PostProcess();
    bool Init(std::string& error);
    // Edge smoothing (FXAA) on the scene; on by default.
    void SetAntiAliasing(bool on) { antiAliasing = on; }
    bool AntiAliasing() const { return antiAliasing; }
    // The scene's size in pixels for a window picture (the letter-boxed viewport) of this size.
    static void SceneSize(int viewportWidth, int viewportHeight, int& width, int& height);

    // Whether BeginScene will send the scene through the target: when anything is to be done between the
    // scene and the window (smoothing, the effect, a smaller scene).
    bool Redirects(const PostProcessSettings& settings, const PixelRect& viewport) const;
    // Binds the scene target when it Redirects, cleared to `clearColor` when `clear` (the cameras may clear
    // it themselves); otherwise draws go straight to the window. Returns the viewport the cameras draw into.
    PixelRect BeginScene(const PostProcessSettings& settings, const PixelRect& viewport,
                         const glm::vec4& clearColor, bool clear);
    // Brings the scene into the window's `viewport`.
    void EndScene(const PixelRect& viewport);
    bool Active() const { return active; }

private:
    struct Pass {
        GlProgram program;
        GLint scene = -1, intensity = -1, texel = -1;
        bool tried = false;  // built since start, successfully or not
    };
    void Resize(int width, int height);
    static std::string PassFragment(int index);
    bool BuildPass(Pass& pass, int index, std::string& error);
    // Index into passes: bit 0 smoothing, bit 1 aberration.
    Pass passes[4];
    GLuint fbo = 0, colorTexture = 0, depthBuffer = 0, emptyVao = 0;

    int width = 0, height = 0;
    bool active = false, antiAliasing = true;
    PostProcessSettings current;
};

}  // namespace eng
