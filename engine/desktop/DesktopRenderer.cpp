// Gathers the drawable components of every loaded scene once per frame and draws them in camera order.
#include "engine/desktop/DesktopRenderer.h"

#include <epoxy/gl.h>

#include "engine/core/base/Time.h"
#include "engine/core/render/BlobShadow.h"
#include "engine/core/render/Light.h"
#include "engine/core/render/MeshFactory.h"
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

// The layers a camera draws, one bit per object layer; every layer for a camera without a mask.
template <class C>
int CullingMaskOf(const C& camera) {
    if constexpr (requires { camera.cullingMask; }) {
        return camera.cullingMask;
    } else {
        return ~0;
    }
}

bool Draws(int mask, const Component& c) { return (mask & (1 << (c.gameObject().layer() & 31))) != 0; }
}  // namespace

bool DesktopRenderer::Init(std::string& error) {
    if (!scene.Init(error) || !post.Init(error) || !batch.Init(error)) return false;
    if (!text.Init(error)) return false;
    scene.SetTimer(&timer);
    text.SetTimer(&timer);
    cameras.reserve(8);
    overScreens.reserve(2);
    meshes.reserve(1024);
    particles.reserve(128);
    shadows.reserve(64);
    materialList.reserve(8);
    kinds.reserve(256);
    return true;
}

DesktopRenderer::Kind DesktopRenderer::KindOf(Component& c) {
    const std::type_info* type = &typeid(c);
    if (const auto known = kinds.find(type); known != kinds.end()) return known->second;
    const Kind kind = dynamic_cast<MeshRenderer*>(&c)        ? Kind::Mesh
                      : dynamic_cast<ParticleSystem*>(&c)    ? Kind::Particles
                      : dynamic_cast<BlobShadow*>(&c)        ? Kind::Shadow
                      : dynamic_cast<Camera*>(&c)            ? Kind::Camera
                      : dynamic_cast<Light*>(&c)             ? Kind::Light
                      : dynamic_cast<PostProcessVolume*>(&c) ? Kind::Volume
                                                             : Kind::Other;
    kinds.emplace(type, kind);
    return kind;
}

void DesktopRenderer::Gather() {
    cameras.clear();
    overScreens.clear();
    meshes.clear();
    particles.clear();
    shadows.clear();
    light = LightSetup{};
    postSettings = PostProcessSettings{};
    bool haveLight = false, haveVolume = false;
    for (Component* c : World::AllComponents()) {
        if (c == nullptr) continue;
        const Kind kind = KindOf(*c);
        if (kind == Kind::Other || !c->isActiveAndEnabled()) continue;
        // The kind is known, so the casts below cannot fail.
        switch (kind) {
            case Kind::Mesh:
                meshes.push_back(static_cast<MeshRenderer*>(c));
                break;
            case Kind::Particles:
                particles.push_back(static_cast<ParticleSystem*>(c));
                break;
            case Kind::Shadow:
                shadows.push_back(static_cast<BlobShadow*>(c));
                break;
            case Kind::Camera: {
                auto* cam = static_cast<Camera*>(c);
                (cam->drawsOverScreens ? overScreens : cameras).push_back(cam);
                break;
            }
            case Kind::Light:
                if (!haveLight) {
                    const auto* l = static_cast<Light*>(c);
                    haveLight = true;
                    light.direction = l->transform().forward();
                    light.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
                    light.ambient = Vec3(l->ambient.r, l->ambient.g, l->ambient.b);
                }
                break;
            case Kind::Volume:
                if (const auto* v = static_cast<PostProcessVolume*>(c); !haveVolume && v->profile) {
                    haveVolume = true;
                    postSettings.chromaticAberration = v->profile->chromaticAberration.enabled;
                    postSettings.chromaticIntensity = v->profile->chromaticAberration.intensity;
                }
                break;
            case Kind::Other:
                break;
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
    const int mask = CullingMaskOf(camera);
    for (const MeshRenderer* m : meshes) {
        if (!m->mesh || !Draws(mask, *m)) continue;
        materialList.clear();
        for (const auto& material : m->materials()) materialList.push_back(material.get());
        const Vec4 flash(m->flash.r, m->flash.g, m->flash.b, m->flash.a);
        scene.SubmitMesh(*m->mesh, m->transform().localToWorldMatrix(), materialList,
                         Vec2(m->GetBlendShapeWeight(0), m->GetBlendShapeWeight(1)), flash);
    }
    for (const BlobShadow* s : shadows) {
        if (!Draws(mask, *s)) continue;
        const Vec3 scale = s->transform().lossyScale();
        scene.SubmitShadow(s->transform().position() + s->offset, s->radius * std::max(scale.x, scale.z),
                           s->strength);
    }
    for (const ParticleSystem* p : particles) {
        if (!Draws(mask, *p)) continue;
        // The simulation already applies the object's scale, so the emitter's placement carries none.
        const Transform& t = p->transform();
        scene.SubmitParticles(p->simulation(),
                              glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
    }
    scene.EndCamera();
}

bool DesktopRenderer::Draw(int drawableWidth, int drawableHeight, bool deferInterface,
                           const std::function<void()>& beforeDrawing) {
    FinishInterface();  // a frame left waiting goes under this one
    const Letterbox box(drawableWidth, drawableHeight);
    const PixelRect vp = box.Viewport();
    timer.BeginFrame();
    Gather();
    // Under a screen-filling opaque canvas (the covering fade) the scene would be drawn for nothing.
    const bool covered = painter.Collect();
    if (beforeDrawing) {
        timer.Pause();
        beforeDrawing();
        timer.Mark(RenderPass::Gather);
    }
    // A scene brought in through the off-screen target writes every pixel of its viewport, so only the
    // bars beside it need clearing (a software rasteriser pays for every clear).
    const bool fills = vp.x == 0 && vp.y == 0 && vp.width == drawableWidth && vp.height == drawableHeight;
    if (covered || !fills || !post.Redirects(postSettings, vp)) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glDepthMask(GL_TRUE);
        glClearColor(BAR[0], BAR[1], BAR[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    bool resolvePending = false;
    if (!covered) {
        // The first camera clears what it draws into; with no camera the target shows the bars' colour.
        const PixelRect sceneViewport =
            post.BeginScene(postSettings, vp, Vec4(BAR[0], BAR[1], BAR[2], 1.0f), cameras.empty());
        for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0, sceneViewport);
        resolvePending = post.Active();
        // A rasteriser on the CPU starts on the scene now, while the interface is laid out, instead of
        // when the scene is first read.
        if (resolvePending) {
            timer.Mark(RenderPass::Post);  // waking the rasteriser's threads is part of bringing the scene in
            glFlush();
        }
    }
    scene.CollectUnused(Time::frameCount());

    timer.Mark(RenderPass::Ui);
    // The scene goes into the window under the interface, right before the interface's first draw.
    std::function<void()> resolve;
    interfaceViewport = vp;  // read when the interface is drawn, which may be in the next frame
    if (resolvePending)
        resolve = [this] {  // `this` alone: a larger capture would allocate every frame
            timer.Mark(RenderPass::Post);
            post.EndScene(interfaceViewport);
            timer.Mark(RenderPass::Ui);
        };
    batch.Begin(drawableWidth, drawableHeight, std::move(resolve));
    painter.Paint(box, Time::unscaledTime());
    interfacePending = true;
    // The sparkle cameras draw with this frame's components, which may be gone by a later call.
    if (deferInterface && overScreens.empty() && !timer.Sample().waited) {
        timer.Pause();
        return true;
    }
    FinishInterface();
    for (const Camera* camera : overScreens) DrawCamera(*camera, false, vp);
    timer.EndFrame();
    return false;
}

void DesktopRenderer::FinishInterface() {
    if (!interfacePending) return;
    interfacePending = false;
    const bool resumed = timer.Paused();
    if (resumed) timer.Mark(RenderPass::Ui);
    batch.End();
    if (resumed) timer.EndFrame();
}

void DesktopRenderer::WarmUp(int drawableWidth, int drawableHeight) {
    const Letterbox box(drawableWidth, drawableHeight);
    const MeshData cube = MeshFactory::Box({1, 1, 1});
    Material solid = Material::Solid("warm-up", Color::White());
    Material over = Material::Overlay("warm-up overlay", Color{1, 1, 1, 0.5f});
    Material glow = over;
    glow.blend = MaterialBlend::Additive;
    const Material* lists[3][2] = {{&solid, &over}, {&over, nullptr}, {&glow, nullptr}};
    ParticleSettings settings;
    settings.burstCount = 1;
    // Fixed seeds: the warm-up must not draw from the game's generator.
    ParticleSimulation soft(settings, 1), bright(settings, 2);
    settings.additive = false;
    soft.SetSettings(settings);
    for (ParticleSimulation* p : {&soft, &bright}) {
        p->Play();
        p->Update(0.0f, Vec3(0, 0, 3), Quat(1, 0, 0, 0));
    }
    CameraView view;
    view.projection = glm::perspective(glm::radians(50.0f), 0.56f, 0.1f, 100.0f);
    view.viewport = box.Viewport();
    // Through the off-screen target with and without the effect, then straight into the window.
    const bool smoothing = post.AntiAliasing();
    for (int pass = 0; pass < 3; ++pass) {
        PostProcessSettings effects;
        effects.chromaticAberration = pass == 1;
        effects.chromaticIntensity = 0.1f;
        post.SetAntiAliasing(pass < 2);
        view.viewport = post.BeginScene(effects, box.Viewport(), Vec4(0.0f, 0.0f, 0.0f, 1.0f), true);
        scene.BeginCamera(view, LightSetup{}, SkySetup{}, 0.0f, 0);
        for (const auto& list : lists)
            scene.SubmitMesh(cube, glm::translate(Mat4(1.0f), Vec3(0, 0, 3)),
                             std::span(list, list[1] ? 2 : 1));
        scene.SubmitShadow(Vec3(0, -0.5f, 3), 0.5f);
        scene.SubmitParticles(soft, Mat4(1.0f));
        scene.SubmitParticles(bright, Mat4(1.0f));
        scene.EndCamera();
        post.EndScene(box.Viewport());
    }
    post.SetAntiAliasing(smoothing);
    batch.Begin(drawableWidth, drawableHeight);
    batch.SetTexture(text.AtlasTexture());
    for (int kind = static_cast<int>(UiShape::Rect); kind <= static_cast<int>(UiShape::Gradient); ++kind) {
        UiQuad q;
        q.center = Vec2(20.0f, 20.0f);
        q.halfSize = Vec2(8.0f);
        q.shape = static_cast<UiShape>(kind);
        batch.Add(q);
    }
    TextStyle style;
    style.outlinePixels = 1;
    text.Draw(batch, "Aあ", style, TextBox{Vec2(40.0f, 40.0f), Vec2(40.0f, 20.0f)});
    batch.End();
    scene.CollectUnused(1000000);  // the warm-up cube leaves with this function
    glFinish();
}

}  // namespace eng
