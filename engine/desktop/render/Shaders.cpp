// Shader sources of the 3D passes: surfaces, sky, shadows, particles, the scene's way into the window.
#include "engine/desktop/render/Shaders.h"

namespace eng::shaders {

const char* const MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aShape0;
layout(location = 5) in vec3 aShape1;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uShapeWeights;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
invariant gl_Position;
void main() {
    vec3 p = aPosition + aShape0 * uShapeWeights.x + aShape1 * uShapeWeights.y;
    vec4 world = uModel * vec4(p, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Built once per combination of the material's features (LIT, VERTEX_COLOR, STRIPES, EDGE, BLINK): a
// software rasteriser runs both sides of every branch, so a feature that is off must not be in the code.
const char* const MESH_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uRim;
uniform float uEdgeDarken;
uniform float uEdgeWidth;
uniform vec4 uStripeColor;
uniform float uStripeWidth;
uniform float uBlink;
uniform float uTime;
uniform vec4 uFlash;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
#ifdef VERTEX_COLOR
    base *= vColor;
#endif
#ifdef STRIPES
    float s = (vWorld.x + vWorld.z) / (2.0 * uStripeWidth);
    float f = abs(fract(s) - 0.5) * 2.0;
    float w = fwidth(s) * 2.0;
    base = mix(base, uStripeColor, smoothstep(0.5 - w, 0.5 + w, f));
#endif
#ifdef EDGE
    float e = min(min(vUv.x, 1.0 - vUv.x), min(vUv.y, 1.0 - vUv.y));
    base.rgb *= 1.0 - uEdgeDarken * (1.0 - smoothstep(uEdgeWidth * 0.5, uEdgeWidth, e));
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    // Wrapped diffuse keeps the unlit side soft, as on a toy under a bright sky.
    float diffuse = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
    vec3 v = normalize(uCameraPos - vWorld);
    // Cubed by hand: pow() is a logarithm and an exponential for every pixel on a CPU rasteriser.
    float grazing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float rim = grazing * grazing * grazing * uRim;
    rgb = base.rgb * (uAmbient + uLightColor * diffuse) + vec3(rim);
#endif
    rgb += uEmission;
    rgb = mix(rgb, uFlash.rgb, uFlash.a);
    float alpha = base.a;
#ifdef BLINK
    alpha *= 0.6 + 0.4 * cos(6.2831853 * uBlink * uTime);
#endif
    fragColor = vec4(rgb, alpha);
}
)";

// A full-screen triangle whose rays give the sky's colour by elevation.
const char* const SKY_VERTEX = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(p, -1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
    float e = normalize(vRay).y;
    // The arena floats in the sky: a little below the horizon it is sky again, and only far down does it
    // sink into the dusk of the dead area.
    vec3 c = e >= 0.0 ? mix(uHorizon, uTop, pow(clamp(e, 0.0, 1.0), 0.6))
                      : mix(mix(uHorizon, uTop, smoothstep(0.0, 0.45, -e)), uBelow, smoothstep(0.45, 0.95, -e));
    fragColor = vec4(c, 1.0);
}
)";

const char* const SHADOW_VERTEX = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform float uRadius;
out vec2 vLocal;
void main() {
    vec2 p = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    vLocal = p;
    gl_Position = uViewProj * vec4(uCenter + vec3(p.x, 0.0, p.y) * uRadius, 1.0);
}
)";

const char* const SHADOW_FRAGMENT = R"(#version 330 core
in vec2 vLocal;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * uStrength;
    fragColor = vec4(0.10, 0.12, 0.22, a);
}
)";

const char* const PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aRotationSprite;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
flat out int vSprite;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 3 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    float c = cos(aRotationSprite.x), s = sin(aRotationSprite.x);
    vec2 r = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
    vec3 world = aCenterSize.xyz + (uCameraRight * r.x + uCameraUp * r.y) * aCenterSize.w * 0.5;
    vLocal = corner;
    vColor = aColor;
    vSprite = int(aRotationSprite.y + 0.5);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Built once per sprite (SPRITE 0 soft disc, 1 star, 2 ring, 3 streak), each without the others' code.
const char* const PARTICLE_FRAGMENT = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
flat in int vSprite;
out vec4 fragColor;
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
    float r = length(vLocal);
    float a;
#if SPRITE == 1
    a = 1.0 - smoothstep(-0.04, 0.04, Star(vLocal, 0.95, 0.45));
#elif SPRITE == 2
    a = 1.0 - smoothstep(0.0, 0.12, abs(r - 0.75));
#elif SPRITE == 3
    a = pow(max(0.0, 1.0 - abs(vLocal.x) * 4.0), 1.5) * (1.0 - smoothstep(0.3, 1.0, abs(vLocal.y)))
      + (1.0 - smoothstep(0.0, 0.5, r));
#else
    a = 1.0 - smoothstep(0.2, 1.0, r);
#endif
    fragColor = vec4(vColor.rgb, vColor.a * clamp(a, 0.0, 1.0));
}
)";

const char* const POST_VERTEX = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene texture into the window. SMOOTH (a scene at the window's resolution) softens stair-stepped
// edges: where the four neighbours of a texel differ enough in luma, the texel is mixed with the neighbour
// across the edge that differs most, by how much it stands out from their average. A software rasteriser
// pays for every read of every pixel, so it reads five texels and nothing more; texels of flat
// neighbourhoods come out unchanged. Without SMOOTH a smaller scene is filtered up to the window.
// ABERRATION lets red and blue drift apart toward the edges, more with intensity (0..1).
const char* const POST_FRAGMENT = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uIntensity;
uniform vec2 uTexel;
out vec4 fragColor;
#ifdef SMOOTH
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Scene(vec2 uv) {
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 t = clamp(ivec2(uv / uTexel), ivec2(0), last);
    vec3 m = texelFetch(uScene, t, 0).rgb;
    vec3 n = texelFetch(uScene, ivec2(t.x, min(t.y + 1, last.y)), 0).rgb;
    vec3 s = texelFetch(uScene, ivec2(t.x, max(t.y - 1, 0)), 0).rgb;
    vec3 e = texelFetch(uScene, ivec2(min(t.x + 1, last.x), t.y), 0).rgb;
    vec3 w = texelFetch(uScene, ivec2(max(t.x - 1, 0), t.y), 0).rgb;
    float lM = Luma(m), lN = Luma(n), lS = Luma(s), lE = Luma(e), lW = Luma(w);
    float lo = min(lM, min(min(lN, lS), min(lE, lW)));
    float hi = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = hi - lo;
    float blend = clamp(abs((lN + lS + lE + lW) * 0.25 - lM) / max(range, 1e-4), 0.0, 1.0);
    blend = smoothstep(0.0, 1.0, blend);
    blend = blend * blend * 0.75;
    // Flat neighbourhoods (most of the picture) keep their texel untouched.
    blend *= step(max(0.0312, hi * 0.125), range);
    bool across = abs(lN + lS - 2.0 * lM) >= abs(lE + lW - 2.0 * lM);
    vec3 other = across ? (abs(lN - lM) >= abs(lS - lM) ? n : s) : (abs(lE - lM) >= abs(lW - lM) ? e : w);
    return mix(m, other, blend);
}
#else
vec3 Scene(vec2 uv) { return texture(uScene, uv).rgb; }
#endif
void main() {
#ifdef ABERRATION
    vec2 d = vUv - 0.5;
    vec2 shift = d * dot(d, d) * uIntensity * 0.12;
    fragColor = vec4(Scene(vUv - shift).r, Scene(vUv).g, Scene(vUv + shift).b, 1.0);
#else
    fragColor = vec4(Scene(vUv), 1.0);
#endif
}
)";

std::string Specialise(const char* source, const std::string& defines) {
    std::string out(source);
    const std::size_t line = out.find('\n');
    out.insert(line == std::string::npos ? out.size() : line + 1, defines);
    return out;
}

}  // namespace eng::shaders
