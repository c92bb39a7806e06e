// Gathers the drawable components of every loaded scene once per frame and draws them in camera order.
#include "engine/desktop/DesktopRenderer.h"

#include <epoxy/gl.h>

#include "engine/core/base/Time.h"
#include "engine/core/render/BlobShadow.h"
#include "engine/core/render/Light.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/PostProcessVolume.h"
#include "engine/core/scene/Camera.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/World.h"

namespace eng {
namespace {
// Colour of the bars beside a letter-boxed picture, and of a frame no camera draws.
constexpr float BAR[3] = {0.08f, 0.10f, 0.16f};
}  // namespace

bool DesktopRenderer::Init(std::string& error) {
    if (!scene.Init(error) || !post.Init(error) || !batch.Init(error)) return false;
    if (!text.Init(error)) return false;
    cameras.reserve(8);
    meshes.reserve(1024);
    particles.reserve(128);
    shadows.reserve(64);
    materialList.reserve(8);
    return true;
}

void DesktopRenderer::Gather() {
    cameras.clear();
    meshes.clear();
    particles.clear();
    shadows.clear();
    light = LightSetup{};
    postSettings = PostProcessSettings{};
    bool haveLight = false, haveVolume = false;
    for (Component* c : World::AllComponents()) {
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
            meshes.push_back(m);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
            particles.push_back(p);
        } else if (auto* s = dynamic_cast<BlobShadow*>(c)) {
            shadows.push_back(s);
        } else if (auto* cam = dynamic_cast<Camera*>(c)) {
            cameras.push_back(cam);
        } else if (auto* l = dynamic_cast<Light*>(c); l && !haveLight) {
            haveLight = true;
            light.direction = l->transform().forward();
            light.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            light.ambient = Vec3(l->ambient.r, l->ambient.g, l->ambient.b);
        } else if (auto* v = dynamic_cast<PostProcessVolume*>(c); v && !haveVolume && v->profile) {
            haveVolume = true;
            postSettings.chromaticAberration = v->profile->chromaticAberration.enabled;
            postSettings.chromaticIntensity = v->profile->chromaticAberration.intensity;
        }
    }
    // Ascending depth, creation order among equals; insertion sort needs no buffer.
    for (std::size_t i = 1; i < cameras.size(); ++i) {
        Camera* cam = cameras[i];
        std::size_t j = i;
        while (j > 0 && cameras[j - 1]->depth > cam->depth) {
            cameras[j] = cameras[j - 1];
            --j;
        }
        cameras[j] = cam;
    }
}

void DesktopRenderer::DrawCamera(const Camera& camera, bool first, const PixelRect& viewport) {
    CameraView view;
    view.view = camera.ViewMatrixGL();
    view.projection = camera.ProjectionMatrixGL();
    view.position = camera.transform().position();
    view.viewport = viewport;
    // A clearing camera shows the sky, its background colour at the top; the others draw over.
    view.clear =
        camera.clearsColor ? CameraClear::Sky : (first ? CameraClear::SolidColor : CameraClear::DepthOnly);
    view.clearColor = Vec4(BAR[0], BAR[1], BAR[2], 1.0f);
    SkySetup sky;
    sky.top = Vec3(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b);
    scene.BeginCamera(view, light, sky, Time::time(), Time::frameCount());
    for (const MeshRenderer* m : meshes) {
        if (!m->mesh) continue;
        materialList.clear();
        for (const auto& material : m->materials()) materialList.push_back(material.get());
        const Vec4 flash(m->flash.r, m->flash.g, m->flash.b, m->flash.a);
        scene.SubmitMesh(*m->mesh, m->transform().localToWorldMatrix(), materialList,
                         Vec2(m->GetBlendShapeWeight(0), m->GetBlendShapeWeight(1)), flash);
    }
    for (const BlobShadow* s : shadows) {
        const Vec3 scale = s->transform().lossyScale();
        scene.SubmitShadow(s->transform().position() + s->offset, s->radius * std::max(scale.x, scale.z),
                           s->strength);
    }
    for (const ParticleSystem* p : particles) {
        // The simulation already applies the object's scale, so the emitter's placement carries none.
        const Transform& t = p->transform();
        scene.SubmitParticles(p->simulation(), glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
    }
    scene.EndCamera();
}

void DesktopRenderer::Draw(int drawableWidth, int drawableHeight) {
    const Letterbox box(drawableWidth, drawableHeight);
    const PixelRect& vp = box.Viewport();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDepthMask(GL_TRUE);
    glClearColor(BAR[0], BAR[1], BAR[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Gather();
    // Under a screen-filling opaque canvas (the covering fade) the scene would be drawn for nothing.
    if (!painter.Collect()) {
        post.BeginScene(postSettings, drawableWidth, drawableHeight);
        for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, vp);
        post.EndScene(vp);
    }
    scene.CollectUnused(Time::frameCount());

    batch.Begin(drawableWidth, drawableHeight);
    painter.Paint(box, Time::unscaledTime());
    batch.End();
}

}  // namespace eng
