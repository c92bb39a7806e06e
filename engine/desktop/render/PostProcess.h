// The post-process stack: the scene goes through an off-screen target when an effect is on.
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
    ~PostProcess();
    bool Init(std::string& error);
    // Binds the off-screen target when an effect is on (sized to the drawable); otherwise draws go straight
    // to the window. Cameras keep their window viewports either way.
    void BeginScene(const PostProcessSettings& settings, int drawableWidth, int drawableHeight);
    // Resolves the scene into the window's `viewport` through the effects.
    void EndScene(const PixelRect& viewport);
    bool Active() const { return active; }

private:
    void Resize(int width, int height);
    GlProgram program;
    GLint uScene = -1, uIntensity = -1, uUvRect = -1;
    GLuint fbo = 0, colorTexture = 0, depthBuffer = 0, emptyVao = 0;
    int width = 0, height = 0;
    bool active = false;
    PostProcessSettings current;
};

}  // namespace eng
