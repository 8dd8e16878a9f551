/*
 * Holds the GLSL text of the renderer's passes and builds what must stand before it. A full shader
 * source is Header, then for the lit pair the LitDefines text, then one of the bodies, joined in
 * that order because GLSL wants #version ahead of everything else. Both stages of a lit program
 * need the same defines, since these decide which outputs the vertex stage has and which inputs
 * the fragment stage expects. Uniforms declared in both stages, such as uFog's neighbours uToSun
 * and uSunColor in some variants, are set once per program.
 */
#include "engine/render/GlShaderSources.h"

namespace engine::gl {

// Each returned text ends in a newline, so a #define or a body can be appended directly.
std::string Header(ShaderDialect dialect) {
    // ES fragment shaders have no default precision for float or sampler2DShadow, so the bodies
    // would not compile there without these statements.
    if (dialect == ShaderDialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Meshes: one draw per mesh slot and material, one instance per object.
// Compiled in variants (see LitDefines): LIT (the sun and the sky's ambient
// light; without it the colour as it is), TEXTURED (without it nothing is
// sampled), SHADOWS (the sun's shadow map), VERTEX_LIGHT (light worked out per
// corner, only the shadow and the fog per pixel; SOFT_SHADOWS four taps of
// the shadow map instead of one: the city's faces are flat,
// so the sun's light is the same across each of them either way, and a
// software renderer spends its time shading pixels).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uCameraPos;
#ifdef TEXTURED
uniform vec4 uUvTransform;  // scale xy, offset zw
out vec2 vUv;
#endif
#ifdef SHADOWS
uniform mat4 uShadowViewProj;
out vec4 vShadow;
#endif
#ifdef VERTEX_LIGHT
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#if defined(LIT) && defined(SHADOWS)
out vec3 vAmbient;
out vec3 vSun;  // the sun's light before the shadow
out float vNdl;
#endif
#else
out vec3 vNormal;
#endif
out vec4 vColor;
out vec3 vFromCamera;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 w = m * vec4(aPos, 1.0);
    vFromCamera = w.xyz - uCameraPos;
    vColor = aColor * uColor;
#ifdef TEXTURED
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef SHADOWS
    vShadow = uShadowViewProj * w;
#endif
#ifdef VERTEX_LIGHT
#ifdef LIT
    vec3 n = normalize(mat3(m) * aNormal);
    float ndl = max(dot(n, uToSun), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#ifdef SHADOWS
    vAmbient = ambient;
    vSun = uSunColor * ndl;
    vNdl = ndl;
#else
    vColor.rgb *= ambient + uSunColor * ndl;
#endif
#endif
#else
    vNormal = mat3(m) * aNormal;
#endif
    gl_Position = uViewProj * w;
}
)";

// ShadowFactor returns 1 (fully lit) outside the shadow map. Its bias grows as the sun grazes the
// face, from 0.0008 at ndl 1 through 0.0018 at 0.5 towards 0.0028 at 0, to keep faces from
// shadowing themselves. Shadow dims only the sun's share: factor 0 at strength 0.7 leaves 0.3 of
// it, and the ambient stays whole. Faces turned from the sun skip the lookup. Fog goes by squared
// distance times density: density 0.01 at distance 100 keeps exp(-1), about 37%, of the surface
// colour; alpha is not fogged.
const char* const kLitFragment = R"(
uniform vec4 uFog;  // colour rgb, density a
#ifdef TEXTURED
uniform sampler2D uTex;
in vec2 vUv;
#endif
#ifdef SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
in vec4 vShadow;
#endif
#ifdef VERTEX_LIGHT
#if defined(LIT) && defined(SHADOWS)
in vec3 vAmbient;
in vec3 vSun;
in float vNdl;
#endif
#else
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
in vec3 vNormal;
#endif
in vec4 vColor;
in vec3 vFromCamera;
out vec4 fragColor;

#ifdef SHADOWS
float ShadowFactor(float ndl) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.002 * (1.0 - ndl);
#ifndef SOFT_SHADOWS
    // One tap: the linear compare already blends the four nearest texels.
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return lit * 0.25;
#endif
}
#endif

void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
    vec3 col = base.rgb;
#if defined(LIT) && defined(VERTEX_LIGHT) && defined(SHADOWS)
    float shade = vNdl > 0.0 ? mix(1.0, ShadowFactor(vNdl), uShadowStrength) : 1.0;
    col = base.rgb * (vAmbient + vSun * shade);
#endif
#if defined(LIT) && !defined(VERTEX_LIGHT)
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uToSun), 0.0);
    float shade = 1.0;
#ifdef SHADOWS
    if (ndl > 0.0) shade = mix(1.0, ShadowFactor(ndl), uShadowStrength);
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    col = base.rgb * (ambient + uSunColor * ndl * shade);
#endif
    float d2 = dot(vFromCamera, vFromCamera) * (uFog.a * uFog.a);
    col = mix(uFog.rgb, col, clamp(exp(-d2), 0.0, 1.0));
    fragColor = vec4(col, base.a);
}
)";

// With every flag false the text is empty, and the shader gives the vertex colour times uColor,
// fogged.
std::string LitDefines(bool lit, bool textured, bool shadows, bool vertexLight, bool softShadows) {
    std::string d;
    // The ambient light blends by the normal's height: a face pointing up gets uAmbientSky, one
    // pointing down uAmbientGround, a wall half of each.
    if (lit) d += "#define LIT\n";
    // Without this, uTex and uUvTransform do not exist in the program, so their locations come
    // back as -1.
    if (textured) d += "#define TEXTURED\n";
    // Shadows without light are dropped, because only the LIT code calls ShadowFactor.
    if (shadows && lit) d += "#define SHADOWS\n";
    // Lit but unshadowed, this multiplies the light into vColor at the corners, so the fragment
    // stage must not apply it again.
    if (vertexLight) d += "#define VERTEX_LIGHT\n";
    // Read only inside the SHADOWS code, so without shadows it changes the text but not the
    // result. The taps sit half of uShadowTexel off centre in 0 to 1 map coordinates, so that
    // uniform has to be one over the map's size.
    if (softShadows) d += "#define SOFT_SHADOWS\n";
    return d;
}

// Uses the same attribute locations as kLitVertex for position and matrix, so the same vertex and
// instance data can feed both. For a shadow map, uViewProj must be the matrix the lit shader gets
// as uShadowViewProj, or the depths compared would not match.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0));
}
)";

// The colour is a constant; the depth comes from rasterisation. No texture is read and nothing is
// discarded, so see-through texels write depth like solid ones.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle that covers the screen; the ray of each pixel picks the colour.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // Just inside the far plane (depth 0.999999): drawn after the opaque
    // meshes, it shades only the pixels they left empty, and passes the test
    // against the cleared depth however a rasteriser rounds.
    gl_Position = vec4(p, 0.999998, 1.0);
}
)";

// Each pixel is unprojected at the far plane, so uInvViewProj and uCameraPos must belong to the
// same camera. The split at h = 0 also keeps pow from getting a negative base, which is undefined.
// The fog band weighs 0.6 at the horizon, 0.42 at h = 0.05 and nothing from h = 1/6 (about 10
// degrees) up or down; it is mixed in after the sun, so a low sun is hazed too.
const char* const kSkyFragment = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec4 uFog;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float h = dir.y;
    vec3 col = h > 0.0 ? mix(uHorizon, uTop, pow(h, 0.6)) : mix(uHorizon, uGround, pow(-h, 0.4));
    // A soft sun and a band of the fog colour along the horizon.
    float s = max(dot(dir, uToSun), 0.0);
    col += uSunColor * (pow(s, 400.0) * 0.9 + pow(s, 12.0) * 0.15);
    col = mix(col, uFog.rgb, clamp(1.0 - abs(h) * 6.0, 0.0, 1.0) * 0.6);
    fragColor = vec4(col, 1.0);
}
)";

// Particles and lines: ready-made triangles in world space.
const char* const kStripVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Additive strips fade to black with distance, since adding black changes nothing, while mixing in
// the fog colour would brighten everything behind them. Other strips fade to the fog colour and
// keep their alpha. uAdditive therefore has to agree with the blend mode set for the draw.
const char* const kStripFragment = R"(
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec4 uFog;
uniform int uAdditive;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor * uColor;
    float d = length(vWorld - uCameraPos) * uFog.a;
    float f = clamp(exp(-d * d), 0.0, 1.0);
    if (uAdditive != 0) c.rgb *= f; else c.rgb = mix(uFog.rgb, c.rgb, f);
    fragColor = c;
}
)";

// The interface: pixels from the lower-left corner.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture is sampled for every pixel, so plain coloured shapes need a white texture bound to
// show their vertex colour unchanged.
const char* const kUiFragment = R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace engine::gl
