// The 3D pass of one camera, in the order opaque, sky, shadows, overlays, transparent, particles.
#include "engine/desktop/render/SceneRenderer.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/base/Log.h"
#include "engine/desktop/render/Shaders.h"

namespace eng {

// Queues the meshes, ground shadows and particles of one camera, then draws them in an order that
// keeps depth testing and blending right. BeginCamera stores the view and empties the queues, the
// Submit methods cull and sort work into them, and EndCamera issues the GL calls; Init must have
// succeeded before. Queued commands hold pointers to materials, meshes and simulations, so these
// must stay alive until EndCamera. Mesh programs are built on first use from a bit mask of
// material features. Uniform values persist inside a program, which is why DrawMeshes remembers
// what it last sent to each and for which camera.
int SceneRenderer::MeshFeatures(const Material& m) {
    // Each bit matches a position in MeshFragment's define list, so both must change together. A
    // lit material with stripes and nothing else gives 1 + 4 = 5.
    return (m.lit ? 1 : 0) | (m.useVertexColor ? 2 : 0) | (m.stripeWidth > 0.0f ? 4 : 0) |
           (m.edgeDarken > 0.0f ? 8 : 0) | (m.blinkFrequency > 0.0f ? 16 : 0);
}

// Turns the mask back into shader switches: 5 (bits 0 and 2) yields the defines LIT and STRIPES.
// The order of the names is the bit order of MeshFeatures.
std::string SceneRenderer::MeshFragment(int features) {
    static const char* const FEATURE_DEFINES[MESH_FEATURE_COUNT] = {"LIT", "VERTEX_COLOR", "STRIPES", "EDGE",
                                                                    "BLINK"};
    std::string defines;
    for (int f = 0; f < MESH_FEATURE_COUNT; ++f)
        if (features & (1 << f)) defines += std::string("#define ") + FEATURE_DEFINES[f] + "\n";
    return shaders::Specialise(shaders::MESH_FRAGMENT, defines);
}

bool SceneRenderer::BuildMeshProgram(int features, std::string& error) {
    MeshProgram& mp = meshPrograms[features];
    // Set before the build, so a combination that fails is not compiled again for each draw;
    // DrawMeshes skips a program without an id.
    mp.tried = true;
    const std::string fragment = MeshFragment(features);
    if (!mp.program.Build("mesh", shaders::MESH_VERTEX, fragment.c_str(), error)) return false;
    const GlProgram& m = mp.program;
    // Filled by position: the names must stay in the order of the fields of MeshUniforms. All are
    // locations of the same type, so a swapped pair would compile and send values to the wrong
    // uniform.
    mp.u = {m.Uniform("uModel"),        m.Uniform("uViewProj"),    m.Uniform("uNormalMatrix"),
            m.Uniform("uShapeWeights"), m.Uniform("uColor"),       m.Uniform("uEmission"),
            m.Uniform("uRim"),          m.Uniform("uEdgeDarken"),  m.Uniform("uEdgeWidth"),
            m.Uniform("uStripeColor"),  m.Uniform("uStripeWidth"), m.Uniform("uBlink"),
            m.Uniform("uTime"),         m.Uniform("uFlash"),       m.Uniform("uLightDir"),
            m.Uniform("uLightColor"),   m.Uniform("uAmbient"),     m.Uniform("uCameraPos")};
    return true;
}

bool SceneRenderer::Init(std::string& error) {
    // Every feature once, so a fault in the source shows at start; the combinations are built when a
    // material first needs them (each build the driver keeps costs memory, and no material uses these).
    for (int features : {0, (1 << MESH_FEATURE_COUNT) - 1})
        if (!GlProgram::Check("mesh", shaders::MESH_VERTEX, MeshFragment(features).c_str(), error))
            return false;
    if (!skyProgram.Build("sky", shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error)) return false;
    if (!shadowProgram.Build("shadow", shaders::SHADOW_VERTEX, shaders::SHADOW_FRAGMENT, error)) return false;
    // The sprite number is compiled into the program as SPRITE, and it is also the index
    // DrawParticles uses to pick the program.
    for (int sprite = 0; sprite < PARTICLE_SPRITES; ++sprite) {
        ParticleProgram& pp = particlePrograms[sprite];
        const std::string fragment = shaders::Specialise(shaders::PARTICLE_FRAGMENT,
                                                         "#define SPRITE " + std::to_string(sprite) + "\n");
        if (!pp.program.Build("particle", shaders::PARTICLE_VERTEX, fragment.c_str(), error)) return false;
        pp.viewProj = pp.program.Uniform("uViewProj");
        pp.right = pp.program.Uniform("uCameraRight");
        pp.up = pp.program.Uniform("uCameraUp");
    }
    skyInvViewProj = skyProgram.Uniform("uInvViewProj");
    skyTop = skyProgram.Uniform("uTop");
    skyHorizon = skyProgram.Uniform("uHorizon");
    skyBelow = skyProgram.Uniform("uBelow");
    shadowViewProj = shadowProgram.Uniform("uViewProj");
    shadowCenter = shadowProgram.Uniform("uCenter");
    shadowRadius = shadowProgram.Uniform("uRadius");
    shadowStrength = shadowProgram.Uniform("uStrength");

    // A core profile draws nothing without a bound vertex array, even when no attributes are read.
    // The sky and the shadows use this one, as they have no vertex buffer.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    // A divisor of 1 advances the attributes once per instance, so the four corners of a
    // particle's strip read the same values. The vertex array remembers this; only the pointers
    // change later.
    for (GLuint slot = 0; slot < 3; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    // The pointers capture the buffer bound to GL_ARRAY_BUFFER at this moment, so the binding
    // above has to come first.
    BindParticleInstances(0);
    glBindVertexArray(0);

    // Clearing a vector keeps its capacity, so later frames allocate only when a queue outgrows
    // these sizes. The capacity of `instances` also sets the size of the GL buffer in
    // DrawParticles.
    opaque.reserve(1024);
    overlays.reserve(256);
    transparent.reserve(256);
    shadows.reserve(64);
    particles.reserve(128);
    instances.reserve(4096);
    particleRuns.reserve(128);
    return true;
}

// Points the three instance attributes at entry `first` of the particle buffer. Both particleVao
// and particleVbo must be bound, because the call writes into the former and reads the binding of
// the latter.
void SceneRenderer::BindParticleInstances(std::size_t first) {
    // GL 3.3 has no base instance: a run starts where its attributes point.
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    const std::size_t base = first * sizeof(ParticleInstance);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(ParticleInstance, centerSize)));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(ParticleInstance, rotationSprite)));
}

// Starts a camera and drops whatever was queued before. Call it ahead of the Submit methods: they
// cull against the frustum and measure depth from the position set here.
void SceneRenderer::BeginCamera(const CameraView& cameraView, const LightSetup& lightSetup,
                                const SkySetup& skySetup, float seconds, std::int64_t frameNumber) {
    camera = cameraView;
    light = lightSetup;
    sky = skySetup;
    time = seconds;
    frame = frameNumber;
    viewProj = camera.projection * camera.view;
    // A negative determinant means the view mirrors space, which swaps clockwise and
    // counter-clockwise triangles; DrawMeshes needs this to cull the right side.
    viewMirrored = glm::determinant(glm::mat3(camera.view)) < 0.0f;
    // Planes from the rows of the view-projection: w ± x, w ± y, w ± z.
    const glm::mat4 t = glm::transpose(viewProj);
    // Gives left, right, bottom, top, near and far, with normals pointing inwards. Dividing by the
    // normal's length makes the plane equation a distance in world units, comparable to a sphere's
    // radius; the tiny minimum avoids a division by zero.
    for (int i = 0; i < 3; ++i) {
        frustum[i * 2] = t[3] + t[i];
        frustum[i * 2 + 1] = t[3] - t[i];
    }
    for (glm::vec4& plane : frustum) plane /= std::max(glm::length(glm::vec3(plane)), 1e-20f);
    // Serves as a stamp: programs that carry an older number get their camera and material
    // uniforms again.
    ++cameraCount;
    submitted = culled = coarser = 0;
    opaque.clear();
    overlays.clear();
    transparent.clear();
    shadows.clear();
    particles.clear();
}

// Culls a mesh by its bounding sphere, picks its level of detail and queues one command per
// non-null material. The counters describe meshes, not commands, and `submitted` includes the
// culled ones.
void SceneRenderer::SubmitMesh(const MeshData& mesh, const glm::mat4& model,
                               std::span<const Material* const> materials, const glm::vec2& shapeWeights,
                               const glm::vec4& flash) {
    if (materials.empty() || mesh.IndexCount() == 0) return;
    const GpuMesh& gpu = meshes.Get(mesh, frame);
    ++submitted;
    const glm::vec3 center(model * glm::vec4(gpu.BoundsCenter(), 1.0f));
    // The longest axis of the model matrix keeps the sphere large enough under uneven scaling:
    // scales of 1, 3 and 2 with a radius of 0.5 give 1.5.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    const float radius = gpu.BoundsRadius() * scale;
    for (const glm::vec4& plane : frustum) {
        // Rejected only when the sphere lies wholly behind one plane. Near a corner of the frustum
        // a sphere can pass and still be invisible, which costs a draw but loses nothing.
        if (glm::dot(glm::vec3(plane), center) + plane.w < -radius) {
            ++culled;
            return;
        }
    }
    // Measured from the model's origin, not the centre of its bounds; both sorts in EndCamera use
    // it.
    const float depth = glm::length(glm::vec3(model[3]) - camera.position);
    // The bounding sphere's radius in pixels picks the level of detail (w is the distance along the view;
    // a camera inside the sphere draws the finest level).
    const GpuMesh* drawn = &gpu;
    if (mesh.Coarser() != nullptr) {
        const float w = (viewProj * glm::vec4(center, 1.0f)).w;
        if (w > radius) {
            // With a radius of 1, a projection factor of 2, a viewport 800 high and w = 10 this is
            // 1 * 2 * 0.5 * 800 / 10 = 80 pixels.
            const float pixels = radius * std::abs(camera.projection[1][1]) * 0.5f *
                                 static_cast<float>(camera.viewport.height) / w;
            if (const MeshData& level = mesh.LevelFor(pixels); &level != &mesh) {
                drawn = &meshes.Get(level, frame);
                ++coarser;
            }
        }
    }
    // The first slot is the surface itself and its blend mode chooses the queue. Later slots are
    // overlays whatever their blend mode, and a null slot is skipped without shifting the others.
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const Material* material = materials[i];
        if (material == nullptr) continue;
        MeshCommand command{drawn, material, model, shapeWeights, flash, depth, MeshFeatures(*material)};
        if (i > 0) {
            overlays.push_back(command);
        } else if (material->blend == MaterialBlend::Opaque) {
            opaque.push_back(command);
        } else {
            transparent.push_back(command);
        }
    }
}

// Not culled, and drawn in the order submitted.
void SceneRenderer::SubmitShadow(const glm::vec3& groundPoint, float radius, float strength) {
    shadows.push_back({groundPoint, radius, strength});
}

// Keeps only a pointer: the particles are read in EndCamera, so the simulation must not go away
// before then.
void SceneRenderer::SubmitParticles(const ParticleSimulation& simulation, const glm::mat4& emitterToWorld) {
    if (!simulation.Particles().empty()) particles.push_back({&simulation, emitterToWorld});
}

void SceneRenderer::EndCamera() {
    const PixelRect& vp = camera.viewport;
    if (vp.width <= 0 || vp.height <= 0) return;
    // A camera that only clears depth and has nothing to draw (the tap sparkles' camera between taps)
    // would change no pixel.
    const bool nothing =
        opaque.empty() && overlays.empty() && transparent.empty() && shadows.empty() && particles.empty();
    if (nothing && (camera.clear == CameraClear::DepthOnly || camera.clear == CameraClear::Nothing)) return;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box; without it one camera's clear would
    // wipe the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    // Depth writes must be on, or glClear leaves the depth buffer as it was.
    glDepthMask(GL_TRUE);
    if (camera.clear == CameraClear::SolidColor) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear != CameraClear::Nothing) {
        // Reached for the sky too: its colour needs no clear, since DrawSky fills the pixels left
        // uncovered.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    Mark(RenderPass::Opaque);
    // One program after the other, one material after the other within each (the tiles share theirs, a
    // fighter's parts share a few), near to far within those, so hidden surfaces fail the depth test
    // before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const MeshCommand& a, const MeshCommand& b) {
        if (a.features != b.features) return a.features < b.features;
        if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
        return a.depth < b.depth;
    });
    DrawMeshes(opaque);
    // The sky goes behind what is drawn: only pixels that nothing covers are shaded.
    Mark(RenderPass::Sky);
    if (camera.clear == CameraClear::Sky) DrawSky();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // From here on surfaces are tested against the opaque depth but write none, so blended ones do
    // not hide each other.
    glDepthMask(GL_FALSE);
    Mark(RenderPass::Shadows);
    DrawShadows();
    // Overlays repeat the same triangles through the same program, so LEQUAL lets them land exactly on top.
    glDepthFunc(GL_LEQUAL);
    Mark(RenderPass::Overlays);
    DrawMeshes(overlays);
    glDepthFunc(GL_LESS);
    // Far to near, because alpha blending depends on what is already in the target and no depth is
    // written to sort it out.
    std::sort(transparent.begin(), transparent.end(),
              [](const MeshCommand& a, const MeshCommand& b) { return a.depth > b.depth; });
    Mark(RenderPass::Transparent);
    DrawMeshes(transparent);
    Mark(RenderPass::Particles);
    // Relies on the alpha blending that DrawMeshes restores, or that was set above if the queue
    // was empty. Additive particles follow in a second pass with their own blend function.
    DrawParticles(false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawParticles(true);

    // Leaves depth writes on and blending and culling off for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void SceneRenderer::DrawSky() {
    skyProgram.Use();
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyTop, 1, glm::value_ptr(sky.top));
    glUniform3fv(skyHorizon, 1, glm::value_ptr(sky.horizon));
    glUniform3fv(skyBelow, 1, glm::value_ptr(sky.below));
    // At the far plane: it passes only where the cleared depth is still untouched.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The later passes expect LESS and EndCamera sets the rest; blending stays off here and is
    // switched on after the sky.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Draws commands in the given order, sending only state that differs from the last draw. Sorting
// by program and material pays off here, but correctness does not depend on it.
void SceneRenderer::DrawMeshes(const std::vector<MeshCommand>& commands) {
    if (commands.empty()) return;
    const glm::vec3 lightDir = glm::normalize(light.direction);
    const MeshProgram* current = nullptr;
    GLenum frontFace = 0;  // unknown until the first draw sets it
    bool blendSet = false;
    MaterialBlend blend = MaterialBlend::Opaque;
    for (const MeshCommand& c : commands) {
        MeshProgram& mp = meshPrograms[c.features];
        if (!mp.tried) {
            std::string error;
            // The same source built with other switches; a failure here would be a driver's fault.
            if (!BuildMeshProgram(c.features, error)) Log::Error("OpenGL: " + error);
        }
        if (mp.program.Id() == 0) continue;
        const MeshUniforms& mu = mp.u;
        if (&mp != current) {
            current = &mp;
            mp.program.Use();
            // Once per program and camera: the values stay in the program, so the overlay and
            // transparent passes reuse what the opaque pass sent.
            if (mp.setUpFor != cameraCount) {
                mp.setUpFor = cameraCount;
                glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform3fv(mu.lightDir, 1, glm::value_ptr(lightDir));
                glUniform3fv(mu.lightColor, 1, glm::value_ptr(light.color));
                glUniform3fv(mu.ambient, 1, glm::value_ptr(light.ambient));
                glUniform3fv(mu.cameraPos, 1, glm::value_ptr(camera.position));
                glUniform1f(mu.time, time);
            }
        }
        const Material& m = *c.material;
        // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by
        // 2 must scale a normal's x by 0.5.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(c.model)));
        // A mirroring view (the game's left-handed world) or model turns the winding around.
        const GLenum face = viewMirrored != (glm::determinant(glm::mat3(c.model)) < 0.0f) ? GL_CW : GL_CCW;
        if (face != frontFace) glFrontFace(frontFace = face);
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(c.model));
        glUniformMatrix3fv(mu.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        // Each uniform call costs the driver's bookkeeping on the game thread: set only what changed.
        if (!mp.perDrawSet || c.shapeWeights != mp.shapeWeights) {
            // Authored weights run 0..100; the shader wants the share of the full offset.
            glUniform2f(mu.shapeWeights, c.shapeWeights.x * 0.01f, c.shapeWeights.y * 0.01f);
            mp.shapeWeights = c.shapeWeights;
        }
        if (!mp.perDrawSet || c.flash != mp.flash) {
            glUniform4fv(mu.flash, 1, glm::value_ptr(c.flash));
            mp.flash = c.flash;
        }
        // Marks the cached weights and flash as really sent. Before the first draw they are mere
        // initial values, and a match with them would prove nothing.
        mp.perDrawSet = true;
        // The pointer alone is not enough: the same material may hold new values by the next
        // camera, so the stamp forces a resend.
        if (mp.material != &m || mp.materialFor != cameraCount) {
            mp.material = &m;
            mp.materialFor = cameraCount;
            glUniform4f(mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3f(mu.emission, m.emission.r, m.emission.g, m.emission.b);
            glUniform1f(mu.rim, m.rim);
            glUniform1f(mu.edgeDarken, m.edgeDarken);
            glUniform1f(mu.edgeWidth, m.edgeWidth);
            glUniform4f(mu.stripeColor, m.stripeColor.r, m.stripeColor.g, m.stripeColor.b, m.stripeColor.a);
            glUniform1f(mu.stripeWidth, m.stripeWidth);
            glUniform1f(mu.blink, m.blinkFrequency);
        }
        // Opaque materials skip this, as their pass runs with blending off.
        if (m.blend != MaterialBlend::Opaque && (!blendSet || m.blend != blend)) {
            blendSet = true;
            blend = m.blend;
            if (m.blend == MaterialBlend::Additive) {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        c.mesh->Draw();
    }
    // Undoes the winding and blend changes, which the following passes and the next call take as
    // given.
    glFrontFace(GL_CCW);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneRenderer::DrawShadows() {
    if (shadows.empty()) return;
    shadowProgram.Use();
    glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    // Pulls the shadows slightly towards the camera in depth, so that they pass the LESS test
    // against the ground they lie on instead of flickering with it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    for (const ShadowCommand& s : shadows) {
        glUniform3fv(shadowCenter, 1, glm::value_ptr(s.point));
        glUniform1f(shadowRadius, s.radius);
        glUniform1f(shadowStrength, s.strength);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    // The overlay and transparent meshes drawn next need culling back on and no offset.
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Gathers the particles of one blend kind into a single upload, then draws them in runs that share
// a sprite program.
void SceneRenderer::DrawParticles(bool additive) {
    instances.clear();
    particleRuns.clear();
    for (const ParticleCommand& c : particles) {
        const ParticleSettings& s = c.simulation->Settings();
        if (s.additive != additive) continue;
        const float sprite = static_cast<float>(s.sprite);
        const int spriteProgram = std::clamp(static_cast<int>(s.sprite), 0, PARTICLE_SPRITES - 1);
        for (const Particle& p : c.simulation->Particles()) {
            const glm::vec3 world =
                s.worldSpace ? p.position : glm::vec3(c.emitterToWorld * glm::vec4(p.position, 1.0f));
            // Neighbours with the same sprite merge, even across emitters: 3 and 2 particles of
            // sprite 1, then 4 of sprite 0, give a run of 5 from entry 0 and a run of 4 from entry
            // 5.
            if (particleRuns.empty() || particleRuns.back().sprite != spriteProgram)
                particleRuns.push_back({spriteProgram, instances.size(), 0});
            ++particleRuns.back().count;
            instances.push_back({glm::vec4(world, c.simulation->SizeOf(p)), ToVec4(c.simulation->ColorOf(p)),
                                 glm::vec2(p.rotation, sprite)});
        }
    }
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    const std::size_t bytes = instances.size() * sizeof(ParticleInstance);
    if (instances.size() > particleCapacity) {
        // Counted in instances, not bytes. Taking the vector's capacity makes the buffer grow in
        // the same large steps, so most frames only overwrite its start.
        particleCapacity = std::max(instances.capacity(), instances.size());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity * sizeof(ParticleInstance)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    // The camera's right and up axes are the first two rows of the view rotation.
    const glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    // Runs keep the particles' order, so blended ones still cover each other as they did.
    for (const ParticleRun& run : particleRuns) {
        const ParticleProgram& pp = particlePrograms[run.sprite];
        pp.program.Use();
        glUniformMatrix4fv(pp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(pp.right, 1, glm::value_ptr(right));
        glUniform3fv(pp.up, 1, glm::value_ptr(up));
        BindParticleInstances(run.first);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
    }
    // Returns the attributes to the start of the buffer, the state Init left them in.
    BindParticleInstances(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace eng
