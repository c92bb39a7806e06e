// Draws one camera's view: sky, lit meshes with overlay materials, blob shadows, transparent surfaces,
// particles.
#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/render/Material.h"
#include "engine/core/render/MeshData.h"
#include "engine/core/render/ParticleSimulation.h"
#include "engine/desktop/render/GlProgram.h"
#include "engine/desktop/render/GpuMesh.h"
#include "engine/desktop/render/PassTimer.h"

namespace eng {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // framebuffer pixels, origin bottom-left
};

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    PixelRect viewport;
    CameraClear clear = CameraClear::Sky;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct LightSetup {
    // The way the light travels: down and away from a camera that looks along +Z, from its upper left.
    glm::vec3 direction{0.35f, -0.85f, 0.4f};
    glm::vec3 color{0.5f, 0.48f, 0.44f};
    glm::vec3 ambient{0.55f, 0.58f, 0.65f};
};

struct SkySetup {
    glm::vec3 top{0.494f, 0.784f, 0.949f};    // #7EC8F2
    glm::vec3 horizon{0.847f, 0.945f, 1.0f};  // #D8F1FF
    glm::vec3 below{0.169f, 0.227f, 0.404f};  // #2B3A67, the dusk under the arena
};

// Submitted work is kept by pointer until EndCamera: meshes, materials and simulations must live that long.
// The queues keep their capacity, so a steady scene draws without allocating.
class SceneRenderer {
public:
    bool Init(std::string& error);

    void BeginCamera(const CameraView& camera, const LightSetup& light, const SkySetup& sky, float time,
                     std::int64_t frame);
    // materials[0] is the surface; every further material is drawn over it on the same triangles.
    // `shapeWeights` are blend-shape weights 0..100; `flash` mixes the surface toward flash.rgb by flash.a.
    void SubmitMesh(const MeshData& mesh, const glm::mat4& model, std::span<const Material* const> materials,
                    const glm::vec2& shapeWeights = glm::vec2(0.0f),
                    const glm::vec4& flash = glm::vec4(0.0f));
    // A soft dark disc lying flat at `groundPoint`.
    void SubmitShadow(const glm::vec3& groundPoint, float radius, float strength = 0.45f);
    // `emitterToWorld` places particles of an emitter that simulates in its own space.
    void SubmitParticles(const ParticleSimulation& simulation, const glm::mat4& emitterToWorld);
    void EndCamera();

    // Frees GPU copies of meshes that are no longer drawn.
    void CollectUnused(std::int64_t currentFrame) { meshes.Collect(currentFrame); }
    std::size_t CachedMeshCount() const { return meshes.Size(); }
    // Meshes submitted and meshes left out as outside the view, since the last BeginCamera.
    std::size_t SubmittedMeshes() const { return submitted; }
    std::size_t CulledMeshes() const { return culled; }
    // Meshes drawn through a coarser copy (MeshData::LevelFor), since the last BeginCamera.
    std::size_t CoarserMeshes() const { return coarser; }
    // Where the passes of EndCamera are timed (--stats); null for none.
    void SetTimer(PassTimer* passTimer) { timer = passTimer; }

private:
    struct MeshCommand {
        const GpuMesh* mesh;
        const Material* material;
        glm::mat4 model;
        glm::vec2 shapeWeights;
        glm::vec4 flash;
        float depth;  // distance to the camera, for back-to-front blending
        int features;
    };
    struct ShadowCommand {
        glm::vec3 point;
        float radius;
        float strength;
    };
    struct ParticleCommand {
        const ParticleSimulation* simulation;
        glm::mat4 emitterToWorld;
    };
    struct ParticleInstance {
        glm::vec4 centerSize;
        glm::vec4 color;
        glm::vec2 rotationSprite;
    };
    struct MeshUniforms {
        GLint model, viewProj, normalMatrix, shapeWeights, color, emission, rim, edgeDarken, edgeWidth,
            stripeColor, stripeWidth, blink, time, flash, lightDir, lightColor, ambient, cameraPos;
    };
    // The mesh shader built for one combination of material features (see MeshFeatures).
    struct MeshProgram {
        GlProgram program;
        MeshUniforms u{};
        std::uint64_t setUpFor = 0;  // the camera whose view and light its uniforms hold
        bool tried = false;          // built, or failed to build (then its draws are skipped)
        // What the per-draw uniforms hold, so a draw sets only what differs from the one before: the
        // material (its values cannot change while a camera's queues are drawn) and the last flash and
        // blend-shape weights.
        const Material* material = nullptr;
        std::uint64_t materialFor = 0;  // the camera `material` was set in
        glm::vec4 flash{0.0f};
        glm::vec2 shapeWeights{0.0f};
        bool perDrawSet = false;
    };
    static constexpr int MESH_FEATURE_COUNT = 5;
    static int MeshFeatures(const Material& m);
    static std::string MeshFragment(int features);
    bool BuildMeshProgram(int features, std::string& error);
    struct ParticleProgram {
        GlProgram program;
        GLint viewProj = -1, right = -1, up = -1;
    };
    static constexpr int PARTICLE_SPRITES = 4;

    void DrawSky();
    void DrawMeshes(const std::vector<MeshCommand>& commands);
    void BindParticleInstances(std::size_t first);
    void DrawShadows();
    void DrawParticles(bool additive);
    void Mark(RenderPass pass) {
        if (timer != nullptr) timer->Mark(pass);
    }

    MeshProgram meshPrograms[1 << MESH_FEATURE_COUNT];
    ParticleProgram particlePrograms[PARTICLE_SPRITES];
    GlProgram skyProgram, shadowProgram;
    GLint skyInvViewProj = -1, skyTop = -1, skyHorizon = -1, skyBelow = -1;
    GLint shadowViewProj = -1, shadowCenter = -1, shadowRadius = -1, shadowStrength = -1;
    std::uint64_t cameraCount = 0;
    std::size_t submitted = 0, culled = 0, coarser = 0;

    // Stretches of the instance buffer that share a sprite, in drawing order.
    struct ParticleRun {
        int sprite;
        std::size_t first, count;
    };
    std::vector<ParticleRun> particleRuns;
    GLuint emptyVao = 0, particleVao = 0, particleVbo = 0;
    std::size_t particleCapacity = 0;

    MeshCache meshes;
    PassTimer* timer = nullptr;
    std::vector<MeshCommand> opaque, overlays, transparent;
    std::vector<ShadowCommand> shadows;
    std::vector<ParticleCommand> particles;
    std::vector<ParticleInstance> instances;

    CameraView camera;
    LightSetup light;
    SkySetup sky;
    glm::mat4 viewProj{1.0f};
    glm::vec4 frustum[6];  // planes of the view (inside: dot(plane, point) >= 0), normalised
    bool viewMirrored = false;
    float time = 0.0f;
    std::int64_t frame = 0;
};

}  // namespace eng
