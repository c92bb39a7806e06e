// The shader sources of the user interface: quads of glyphs, pictures and shapes drawn by signed distance.
#include "engine/desktop/render/Shaders.h"

namespace eng::shaders {

// Turns quads placed in pixels into clip space and hands the fragment shader one set of inputs
// whose meaning depends on the kind in aShape.x. With a 1280 wide target, x = 320 becomes 320 /
// 1280 * 2 - 1 = -0.5; y is not flipped, so it grows upward in clip space. Shape and border values
// are flat, taken from a single vertex of the triangle, so all corners of a quad must carry the
// same ones. For kind 10 the slots change roles: aLocalBorder.xy is a second atlas coordinate,
// aLocalBorder.z the fill's alpha, and aBorderColor two corners bounding that coordinate.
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
// 7 ring, 8 soft shadow of a rounded panel, 9 vertical gradient, 10 outline of a glyph, 11 picture.
// Built three times, GROUP 0 for the textured kinds (0, 10, 11), 1 for the plain shapes (1, 2, 3, 7, 8, 9)
// and 2 for the drawn figures (4, 5, 6): a software rasteriser pays for every branch of a shader.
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
#if GROUP == 0
    if (kind == 0) {
        fragColor = vec4(fill.rgb, fill.a * texture(uAtlas, vUv).r);
        return;
    }
    if (kind == 11) {
        fragColor = texture(uAtlas, vUv) * fill;
        return;
    }
    // The outline's share, chosen so that the fill drawn over it with alpha a*f gives exactly an
    // opaque outlined layer faded to a.
    float o = texture(uAtlas, vUv).r;
    vec2 lo = min(vBorderColor.xy, vBorderColor.zw), hi = max(vBorderColor.xy, vBorderColor.zw);
    float inside = step(lo.x, vLocal.x) * step(vLocal.x, hi.x) * step(lo.y, vLocal.y) * step(vLocal.y, hi.y);
    float f = texture(uAtlas, vLocal).r * inside;
    float af = vBorder.x * f;
    float share = clamp(fill.a * max(o - f, 0.0) / max(1.0 - af, 1e-4), 0.0, 1.0);
    fragColor = vec4(fill.rgb, share);
#else
    float d;
    float m = min(halfSize.x, halfSize.y);
#if GROUP == 1
    if (kind == 9) {
        fragColor = mix(vBorderColor, fill, clamp(vLocal.y / halfSize.y * 0.5 + 0.5, 0.0, 1.0));
        return;
    }
    if (kind == 8) {
        float softness = max(vBorder.y, 1.0);
        float sd = RoundBox(vLocal, halfSize - softness, min(radius, m));
        fragColor = vec4(fill.rgb, fill.a * (1.0 - smoothstep(-softness, softness, sd)));
        return;
    }
    if (kind == 3) {
        d = (length(vLocal / halfSize) - 1.0) * m;
    } else if (kind == 7) {
        float width = radius > 0.0 ? radius : m * 0.15;
        d = abs(length(vLocal) - (m - width)) - width;
    } else {
        // 1 rectangle, 2 rounded panel
        d = RoundBox(vLocal, halfSize, kind == 2 ? min(radius, m) : 0.0);
    }
#else
    if (kind == 4) {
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
    } else {
        d = Star(vLocal / m, 1.0, 0.45) * m;
    }
#endif
    float aa = 0.75;
    float coverage = 1.0 - smoothstep(-aa, aa, d);
    vec4 c = fill;
    if (vBorder.x > 0.0) c = mix(c, vBorderColor, smoothstep(-vBorder.x - aa, -vBorder.x + aa, d));
    fragColor = vec4(c.rgb, c.a * coverage);
#endif
}
)";

}  // namespace eng::shaders
