// The shader sources: lit toy surfaces, sky, blob shadows, particles, chromatic aberration and the UI shapes.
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

const char* const MESH_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform int uUseVertexColor;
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
    if (uUseVertexColor == 1) base *= vColor;
    if (uStripeWidth > 0.0) {
        float s = (vWorld.x + vWorld.z) / (2.0 * uStripeWidth);
        float f = abs(fract(s) - 0.5) * 2.0;
        float w = fwidth(s) * 2.0;
        base = mix(base, uStripeColor, smoothstep(0.5 - w, 0.5 + w, f));
    }
    if (uEdgeDarken > 0.0) {
        float e = min(min(vUv.x, 1.0 - vUv.x), min(vUv.y, 1.0 - vUv.y));
        base.rgb *= 1.0 - uEdgeDarken * (1.0 - smoothstep(uEdgeWidth * 0.5, uEdgeWidth, e));
    }
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
        // Wrapped diffuse keeps the unlit side soft, as on a toy under a bright sky.
        float diffuse = clamp((dot(n, -uLightDir) + 0.3) / 1.3, 0.0, 1.0);
        vec3 v = normalize(uCameraPos - vWorld);
        float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * uRim;
        rgb = base.rgb * (uAmbient + uLightColor * diffuse) + vec3(rim);
    }
    rgb += uEmission;
    rgb = mix(rgb, uFlash.rgb, uFlash.a);
    float alpha = base.a;
    if (uBlink > 0.0) alpha *= 0.6 + 0.4 * cos(6.2831853 * uBlink * uTime);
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
    if (vSprite == 1) {
        a = 1.0 - smoothstep(-0.04, 0.04, Star(vLocal, 0.95, 0.45));
    } else if (vSprite == 2) {
        a = 1.0 - smoothstep(0.0, 0.12, abs(r - 0.75));
    } else if (vSprite == 3) {
        a = pow(max(0.0, 1.0 - abs(vLocal.x) * 4.0), 1.5) * (1.0 - smoothstep(0.3, 1.0, abs(vLocal.y)))
          + (1.0 - smoothstep(0.0, 0.5, r));
    } else {
        a = 1.0 - smoothstep(0.2, 1.0, r);
    }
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

// Red and blue drift apart toward the edges, more with intensity (0..1).
const char* const POST_FRAGMENT = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uIntensity;
uniform vec4 uUvRect;
out vec4 fragColor;
vec3 Sample(vec2 uv, vec2 shift) {
    vec2 base = uUvRect.xy + uv * uUvRect.zw;
    vec2 s = shift * uUvRect.zw;
    return vec3(texture(uScene, base - s).r, texture(uScene, base).g, texture(uScene, base + s).b);
}
void main() {
    vec2 d = vUv - 0.5;
    vec2 shift = d * dot(d, d) * uIntensity * 0.12;
    vec3 c = Sample(vUv, shift);
    float r = c.r, g = c.g, b = c.b;
    fragColor = vec4(r, g, b, 1.0);
}
)";

const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aLocalBorder;
layout(location = 5) in vec4 aBorderColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
out vec2 vLocal;
flat out vec2 vBorder;
flat out vec4 vBorderColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vLocal = aLocalBorder.xy;
    vBorder = aLocalBorder.zw;
    vBorderColor = aBorderColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances in pixels, so their edges stay sharp at any window size.
// Kinds: 0 glyph, 1 rectangle, 2 rounded panel, 3 circle, 4 coin, 5 arrow (pointing down), 6 star,
// 7 ring, 8 soft shadow of a rounded panel, 9 vertical gradient, 10 outline of a glyph.
const char* const UI_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
in vec2 vLocal;
flat in vec2 vBorder;
flat in vec4 vBorderColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
float RoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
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
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
void main() {
    int kind = int(vShape.x + 0.5);
    vec2 halfSize = vShape.yz;
    float radius = vShape.w;
    vec4 fill = vColor;
    if (kind == 0) {
        fragColor = vec4(fill.rgb, fill.a * texture(uAtlas, vUv).r);
        return;
    }
    if (kind == 11) {
        fragColor = texture(uAtlas, vUv) * fill;
        return;
    }
    if (kind == 10) {
        // The outline's share, chosen so that the fill drawn over it with alpha a*f gives exactly an
        // opaque outlined layer faded to a.
        float o = texture(uAtlas, vUv).r;
        vec2 lo = min(vBorderColor.xy, vBorderColor.zw), hi = max(vBorderColor.xy, vBorderColor.zw);
        float inside = step(lo.x, vLocal.x) * step(vLocal.x, hi.x) * step(lo.y, vLocal.y) * step(vLocal.y, hi.y);
        float f = texture(uAtlas, vLocal).r * inside;
        float af = vBorder.x * f;
        float share = clamp(fill.a * max(o - f, 0.0) / max(1.0 - af, 1e-4), 0.0, 1.0);
        fragColor = vec4(fill.rgb, share);
        return;
    }
    if (kind == 9) {
        fragColor = mix(vBorderColor, fill, clamp(vLocal.y / halfSize.y * 0.5 + 0.5, 0.0, 1.0));
        return;
    }
    float d;
    float m = min(halfSize.x, halfSize.y);
    if (kind == 1) {
        d = RoundBox(vLocal, halfSize, 0.0);
    } else if (kind == 2) {
        d = RoundBox(vLocal, halfSize, min(radius, m));
    } else if (kind == 3) {
        d = (length(vLocal / halfSize) - 1.0) * m;
    } else if (kind == 4) {
        d = length(vLocal) - m;
        float r = length(vLocal) / m;
        vec3 gold = mix(vec3(1.0, 0.80, 0.24), vec3(1.0, 0.93, 0.55), clamp(0.5 + vLocal.y / m * 0.6, 0.0, 1.0));
        vec3 rimColor = vec3(0.88, 0.56, 0.09);
        vec3 c = gold;
        c = mix(c, rimColor, smoothstep(0.80, 0.84, r));
        c = mix(c, rimColor, 1.0 - smoothstep(0.0, 0.05, abs(r - 0.62)));
        fill = vec4(c * vColor.rgb, vColor.a);
    } else if (kind == 5) {
        d = Triangle(vLocal, vec2(-halfSize.x, halfSize.y), vec2(halfSize.x, halfSize.y), vec2(0.0, -halfSize.y));
    } else if (kind == 6) {
        d = Star(vLocal / m, 1.0, 0.45) * m;
    } else if (kind == 7) {
        float width = radius > 0.0 ? radius : m * 0.15;
        d = abs(length(vLocal) - (m - width)) - width;
    } else {
        float softness = max(vBorder.y, 1.0);
        float sd = RoundBox(vLocal, halfSize - softness, min(radius, m));
        fragColor = vec4(fill.rgb, fill.a * (1.0 - smoothstep(-softness, softness, sd)));
        return;
    }
    float aa = 0.75;
    float coverage = 1.0 - smoothstep(-aa, aa, d);
    vec4 c = fill;
    if (vBorder.x > 0.0) c = mix(c, vBorderColor, smoothstep(-vBorder.x - aa, -vBorder.x + aa, d));
    fragColor = vec4(c.rgb, c.a * coverage);
}
)";

}  // namespace eng::shaders
