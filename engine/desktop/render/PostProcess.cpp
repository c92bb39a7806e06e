// Off-screen scene target and the chromatic aberration pass.
#include "engine/desktop/render/PostProcess.h"

#include "engine/desktop/render/Shaders.h"

namespace eng {

PostProcess::~PostProcess() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorTexture) glDeleteTextures(1, &colorTexture);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

bool PostProcess::Init(std::string& error) {
    if (!program.Build("post-process", shaders::POST_VERTEX, shaders::POST_FRAGMENT, error)) return false;
    uScene = program.Uniform("uScene");
    uIntensity = program.Uniform("uIntensity");
    uUvRect = program.Uniform("uUvRect");
    glGenVertexArrays(1, &emptyVao);
    return true;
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

void PostProcess::BeginScene(const PostProcessSettings& settings, int drawableWidth, int drawableHeight) {
    current = settings;
    // A pass with nothing to do costs a full-screen copy; skip it.
    active = settings.chromaticAberration && settings.chromaticIntensity > 0.0f;
    if (!active) return;
    if (drawableWidth != width || drawableHeight != height) Resize(drawableWidth, drawableHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PostProcess::EndScene(const PixelRect& viewport) {
    if (!active) return;
    active = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    glUniform1i(uScene, 0);
    glUniform1f(uIntensity, current.chromaticIntensity);
    glUniform4f(uUvRect, static_cast<float>(viewport.x) / static_cast<float>(width),
                static_cast<float>(viewport.y) / static_cast<float>(height),
                static_cast<float>(viewport.width) / static_cast<float>(width),
                static_cast<float>(viewport.height) / static_cast<float>(height));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace eng
