// Off-screen scene target and its resolve: edge smoothing, chromatic aberration, scale-up.
#include "engine/desktop/render/PostProcess.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Log.h"
#include "engine/desktop/render/Shaders.h"

namespace eng {

PostProcess::~PostProcess() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorTexture) glDeleteTextures(1, &colorTexture);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

std::string PostProcess::PassFragment(int index) {
    std::string defines;
    if (index & 1) defines += "#define SMOOTH\n";
    if (index & 2) defines += "#define ABERRATION\n";
    return shaders::Specialise(shaders::POST_FRAGMENT, defines);
}

bool PostProcess::BuildPass(Pass& pass, int index, std::string& error) {
    pass.tried = true;
    if (!pass.program.Build("post-process", shaders::POST_VERTEX, PassFragment(index).c_str(), error))
        return false;
    pass.scene = pass.program.Uniform("uScene");
    pass.intensity = pass.program.Uniform("uIntensity");
    pass.texel = pass.program.Uniform("uTexel");
    return true;
}

bool PostProcess::Init(std::string& error) {
    // Checked here, built when first drawn: a window uses two of the four (a full-size scene smooths, a
    // scaled one does not), and the warm-up draws those before the first frame.
    for (int i = 0; i < 4; ++i)
        if (!GlProgram::Check("post-process", shaders::POST_VERTEX, PassFragment(i).c_str(), error))
            return false;
    glGenVertexArrays(1, &emptyVao);
    return true;
}

void PostProcess::SceneSize(int viewportWidth, int viewportHeight, int& w, int& h) {
    w = std::max(viewportWidth, 1);
    h = std::max(viewportHeight, 1);
    if (h <= MAX_SCENE_HEIGHT) return;
    const double scale = static_cast<double>(MAX_SCENE_HEIGHT) / h;
    w = std::max(1, static_cast<int>(std::lround(w * scale)));
    h = MAX_SCENE_HEIGHT;
}

void PostProcess::Resize(int w, int h) {
    if (fbo == 0) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &colorTexture);
        glGenRenderbuffers(1, &depthBuffer);
    }
    width = w;
    height = h;
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool PostProcess::Redirects(const PostProcessSettings& settings, const PixelRect& viewport) const {
    if (viewport.width <= 0 || viewport.height <= 0) return false;
    int w = 0, h = 0;
    SceneSize(viewport.width, viewport.height, w, h);
    const bool aberration = settings.chromaticAberration && settings.chromaticIntensity > 0.0f;
    // With nothing to do the scene goes straight to the window and saves a full-screen pass.
    return aberration || antiAliasing || w != viewport.width || h != viewport.height;
}

PixelRect PostProcess::BeginScene(const PostProcessSettings& settings, const PixelRect& viewport,
                                  const glm::vec4& clearColor, bool clear) {
    current = settings;
    active = Redirects(settings, viewport);
    if (!active) return viewport;
    int w = 0, h = 0;
    SceneSize(viewport.width, viewport.height, w, h);
    if (w != width || h != height) Resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    if (clear) {
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return PixelRect{0, 0, w, h};
}

void PostProcess::EndScene(const PixelRect& viewport) {
    if (!active) return;
    active = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const bool aberration = current.chromaticAberration && current.chromaticIntensity > 0.0f;
    // A scene smaller than the window is filtered up instead: smoothing every window pixel would cost
    // as much again as drawing the scene at full size.
    const bool smooth = antiAliasing && width == viewport.width && height == viewport.height;
    const int index = (smooth ? 1 : 0) | (aberration ? 2 : 0);
    Pass& pass = passes[index];
    if (!pass.tried) {
        std::string error;
        // The source passed its check at start; a failure now would be a driver's fault.
        if (!BuildPass(pass, index, error)) Log::Error("OpenGL: " + error);
    }
    pass.program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glUniform1i(pass.scene, 0);
    glUniform1f(pass.intensity, current.chromaticIntensity);
    glUniform2f(pass.texel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace eng
