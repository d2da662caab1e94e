/*
 * Turns a prepared RenderFrame and the ImGui draw data into OpenGL calls. The constructor builds
 * the programs, samplers and shared buffers and hands the texture library its callbacks; meshes
 * reach the GPU on first use. Within a frame, guiNewFrame() comes first, then draw(), drawGui()
 * and swap(), with the GUI's draw data finished before draw(), because the GUI's veils are folded
 * into the scene's colours rather than blended on top. drawScene() serves both the window and
 * renderShot(), which share the instance buffer and veil_. The window's GL context must be current
 * throughout.
 */
#include "platform/render/GlBackend.h"

#include <imgui.h>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/render/GL.h"
#include "platform/render/LayeredShader.h"
#include "platform/render/ModelShot.h"
#include "platform/render/Window.h"

namespace platform {

namespace {

// Desktop GLSL; a GLES build swaps this for "#version 300 es" plus a float precision line.
constexpr const char* kVersion = "#version 330 core\n";

// What every program drawing the scene's meshes reads in its vertex stage: the frame's light,
// fog and veils, and the two steps they all take (placed before each program's own source).
constexpr const char* kSceneVertexCommon = R"(
uniform mat4 uViewProj;
uniform vec4 uViewZ;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundDelta;  // the ambient from below less the one from above
uniform float uUnlit;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, 1 / (end - start), on
uniform vec4 uVeil;       // the GUI's veils over the scene: rgb * a + offset
uniform vec4 uFlash;      // a brief point light (a muzzle, a blast): position, radius (0: none)
uniform vec3 uFlashColor;
// Inverse-transpose of a rotation-and-scale matrix: divide by the squared axis scales
// (the columns' lengths), then rotate by the rows.
vec3 worldNormal(vec3 normal, vec4 r0, vec4 r1, vec4 r2) {
    vec3 s2 = r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz;
    vec3 m = normal / max(s2, vec3(1e-8));
    return normalize(vec3(dot(r0.xyz, m), dot(r1.xyz, m), dot(r2.xyz, m)));
}
// The sun, the sky from above and the ground from below, and a flash if one is near.
vec3 sceneLight(vec3 n, vec3 world) {
    vec3 light = uAmbient + uGroundDelta * (0.5 - 0.5 * n.y) + uSunColor * max(dot(n, uToSun), 0.0);
    vec3 toFlash = uFlash.xyz - world;
    float near = max(1.0 - dot(toFlash, toFlash) / max(uFlash.w * uFlash.w, 1e-4), 0.0);
    return light + uFlashColor * (near * near * max(dot(n, toFlash * inversesqrt(max(dot(toFlash, toFlash), 1e-4))), 0.0));
}
)";

// Lighting and fog are per vertex: the look is matte low-poly, and a software rasteriser pays
// for every instruction of the fragment shader at every pixel (fog worked out per fragment
// cost the ground nearly half its time). Fog is linear in view depth, so it interpolates
// exactly across a triangle but for where the triangle crosses the fog's start or end.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
out float vFog;
#endif
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = worldNormal(aNormal, iRow0, iRow1, iRow2);
    vec4 albedo = aColor * iColor;
    vec3 light = sceneLight(n, world);
    vec3 lit = albedo.rgb * mix(light, vec3(1.0), uUnlit);
    float depth = -dot(uViewZ, vec4(world, 1.0));
    float fog = clamp((depth - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
#ifdef TEXTURED
    vColor = vec4(lit, albedo.a);  // the picture goes under the fog, at each fragment
    vFog = fog;
    vUv = aUv;
#else
    vColor = vec4(mix(lit, uFogColor, fog) * uVeil.a + uVeil.rgb, albedo.a);
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Few varyings and fewer instructions: a software rasteriser runs this at every pixel.
constexpr const char* kMeshFragment = R"(
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec4 uVeil;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTexture, vUv);
    // A texture's clear texels cut the shape out, even in the opaque pass (decals).
    if (c.a < 0.02) discard;
    fragColor = vec4(mix(c.rgb, uFogColor, vFog) * uVeil.a + uVeil.rgb, c.a);
#else
    fragColor = vColor;
#endif
}
)";

// Particles: a quad of two triangles from the vertex index, facing the camera or lying on a
// surface, textured and tinted; light and fog per vertex, like the meshes.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iNormalRot;
layout(location = 3) in vec4 iExtra;
uniform mat4 uViewProj;
uniform vec4 uViewZ;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uFlat;
uniform vec3 uLight;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec4 uVeil;
uniform float uAdditive;
out vec2 vUv;
out vec4 vColor;
void main() {
    const vec2 corner[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                   vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
    vec2 c = corner[gl_VertexID];
    // Near the eye (a bullet striking the sniper's own rock, a rocket bursting on his post) a
    // billboard would fill the screen many times over, and a software rasteriser pays for every
    // pixel of every layer: it is never wider than a third of its distance, and it shrinks to
    // nothing within the last few metres.
    float away = max(-dot(uViewZ, vec4(iPosSize.xyz, 1.0)), 0.0);
    float width = uFlat > 0.5 ? iPosSize.w
                              : min(iPosSize.w, away * 0.3) * smoothstep(0.8, 3.0, away);
    vec2 q = vec2(c.x, c.y * iExtra.x) * (0.5 * width);
    float s = sin(iNormalRot.w), k = cos(iNormalRot.w);
    q = vec2(q.x * k - q.y * s, q.x * s + q.y * k);
    vec3 world;
    if (uFlat > 0.5) {
        vec3 n = normalize(iNormalRot.xyz);
        vec3 t = normalize(cross(n, abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0)));
        vec3 b = cross(n, t);
        world = iPosSize.xyz + n * 0.03 + t * q.x + b * q.y;
    } else {
        world = iPosSize.xyz + uRight * q.x + uUp * q.y;
    }
    float depth = -dot(uViewZ, vec4(world, 1.0));
    float fog = clamp((depth - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
    vec3 rgb = iColor.rgb * uLight;
    // A glow fades into the fog; a puff takes the fog's colour, like the ground behind it.
    rgb = uAdditive > 0.5 ? rgb * (1.0 - fog) * uVeil.a
                          : mix(rgb, uFogColor, fog) * uVeil.a + uVeil.rgb;
    vColor = vec4(rgb, iColor.a);
    vUv = c * 0.5 + 0.5;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (c.a < 0.01) discard;
    fragColor = c;
}
)";

// A triangle that covers the viewport, from the vertex index alone.
constexpr const char* kFullscreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The sky is drawn after the opaque meshes, at the far plane, so the depth test drops every
// pixel the ground already covers. It is a grid of kSkyRows x kSkyColumns cells over the
// screen, made from the vertex index alone; each vertex works out its view ray (from the near
// to the far plane, with the camera's rotation only) and its colour, and the fragments only
// take the interpolated colour: on a software rasteriser the per-pixel gradient cost as much
// as the ground. Rows are dense enough that the piecewise-linear gradient shows no steps.
constexpr int kSkyRows = 32, kSkyColumns = 4;
// The view matrix behind uInvViewProj has no translation, so the unprojected far point less the
// near one is the pure view direction. Directions below the horizon clamp to the horizon colour,
// and the square root makes the colour change fastest just above it: up = 0.25 is already half
// way. With 4 columns, vertex 31 is corner 1 of cell 5 (column 1, row 1), giving grid point (2,
// 1).
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform ivec2 uCells;  // columns, rows
uniform vec4 uVeil;
noperspective out vec3 vColor;
void main() {
    const ivec2 corner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1),
                                     ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 c = ivec2(cell % uCells.x, cell / uCells.x) + corner[gl_VertexID % 6];
    vec2 p = vec2(c) / vec2(uCells) * 2.0 - 1.0;
    vec4 n = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 f = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = f.xyz / f.w - n.xyz / n.w;
    float up = clamp(dir.y * inversesqrt(dot(dir, dir)), 0.0, 1.0);
    vColor = mix(uHorizon, uTop, sqrt(up)) * uVeil.a + uVeil.rgb;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
noperspective in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";

// A 13-tap disc blur, run on a quarter-size copy of the view (a software rasteriser pays
// for every tap of every pixel), then stretched back with bilinear filtering.
constexpr const char* kBlurFragment = R"(
in vec2 vNdc;
uniform sampler2D uSource;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 sum = texture(uSource, uv).rgb * 0.16;
    const float r1 = 2.0, r2 = 4.5;
    sum += (texture(uSource, uv + uTexel * vec2( r1, 0.0)).rgb + texture(uSource, uv + uTexel * vec2(-r1, 0.0)).rgb +
            texture(uSource, uv + uTexel * vec2(0.0,  r1)).rgb + texture(uSource, uv + uTexel * vec2(0.0, -r1)).rgb) * 0.09;
    sum += (texture(uSource, uv + uTexel * vec2( r2, r2)).rgb + texture(uSource, uv + uTexel * vec2(-r2, r2)).rgb +
            texture(uSource, uv + uTexel * vec2( r2,-r2)).rgb + texture(uSource, uv + uTexel * vec2(-r2,-r2)).rgb) * 0.07;
    sum += (texture(uSource, uv + uTexel * vec2( r2 * 1.4, 0.0)).rgb + texture(uSource, uv + uTexel * vec2(-r2 * 1.4, 0.0)).rgb +
            texture(uSource, uv + uTexel * vec2(0.0,  r2 * 1.4)).rgb + texture(uSource, uv + uTexel * vec2(0.0, -r2 * 1.4)).rgb) * 0.05;
    fragColor = vec4(sum, 1.0);
}
)";

// Night vision: luminance with gain, a green tint, grain and a vignette; one texture read.
constexpr const char* kNightVisionFragment = R"(
in vec2 vNdc;
uniform sampler2D uSource;
uniform vec3 uTint;
uniform vec4 uParams;  // gain, noise, vignette, seed
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vNdc * 0.5 + 0.5).rgb;
    // The gain lifts the dark end and rolls off at the top, so a bright scene is not a flat
    // field of green.
    float l = 1.0 - exp(-dot(c, vec3(0.299, 0.587, 0.114)) * uParams.x);
    float grain = fract(sin(dot(gl_FragCoord.xy + uParams.w, vec2(12.9898, 78.233))) * 43758.547);
    l += (grain - 0.5) * uParams.y;
    l *= 1.0 - uParams.z * smoothstep(0.45, 1.4, length(vNdc));
    fragColor = vec4(clamp(l, 0.0, 1.0) * uTint, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(
in vec2 vNdc;
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vNdc * 0.5 + 0.5).rgb, 1.0);
}
)";

// The GUI: positions in pixels from the top left, a texture coordinate and a colour a vertex.
constexpr const char* kGuiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// The veil tints the source colour and leaves alpha alone. Blending is linear, so with the colours
// below tinted too, the result matches a veil laid on top, up to rounding: (s * a + d * (1 - a)) *
// k + o equals (s * k + o) * a + (d * k + o) * (1 - a).
constexpr const char* kGuiTexturedFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uVeil;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    fragColor = vec4(c.rgb * uVeil.a + uVeil.rgb, c.a);
}
)";

// For triangles whose corners all sit on the font atlas's white texel: the texture read would only
// multiply by white, so leaving it out gives the same colour.
constexpr const char* kGuiPlainFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uVeil;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb * uVeil.a + uVeil.rgb, vColor.a);
}
)";

// Returns a shader name the caller must delete. On failure the shader is deleted first and the
// driver's message, cut to 2047 characters, goes out in the exception.
unsigned compile(GLenum type, const std::string& source) {
    unsigned s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

// Joins the pieces in a fixed order: GLSL wants #version before anything else, the defines must
// precede the code that tests them, and vertexCommon declares what the vertex source uses. The
// fragment stage does not get vertexCommon, so it declares its own uniforms; one declared in both
// stages under the same name, such as uVeil, is a single uniform.
unsigned link(const std::string& defines, const char* vertex, const char* fragment,
              const char* vertexCommon = "") {
    unsigned vs = compile(GL_VERTEX_SHADER, kVersion + defines + vertexCommon + vertex);
    unsigned fs = compile(GL_FRAGMENT_SHADER, kVersion + defines + fragment);
    unsigned p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; the driver frees it along with the program, so
    // the program is the one name left to look after.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return p;
}

// The next level down of a mip chain: each pixel the rounded mean of a 2 x 2 block (the last
// row or column of an odd size folds into the block before it).
Bitmap halved(const Bitmap& src) {
    Bitmap dst(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < dst.height; ++y) {
        // The clamp comes into play for a side of 1 pixel, where both samples fall on row (or
        // column) 0 and each pixel counts twice.
        const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
        for (int x = 0; x < dst.width; ++x) {
            const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
            const std::uint8_t* a = src.at(x0, y0);
            const std::uint8_t* b = src.at(x1, y0);
            const std::uint8_t* c = src.at(x0, y1);
            const std::uint8_t* d = src.at(x1, y1);
            std::uint8_t* o = dst.at(x, y);
            // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 gives 1. The sum is
            // taken in int, so four bytes of 255 do not overflow.
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return dst;
}

// Serves as the texture library's upload callback: the returned handle is the GL texture name
// widened to an integer, which the delete callback narrows again. The texture is left bound on the
// active unit.
std::uintptr_t uploadTexture(const Bitmap& img) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    // The mip chain is made here rather than by glGenerateMipmap: on the software renderer
    // that is a blit whose shaders are compiled on first use, 60-120 ms of start-up.
    Bitmap level;
    const Bitmap* from = &img;
    // The chain must go down to 1 x 1: with a mipmapping filter, a texture lacking a level counts
    // as incomplete and does not sample properly. An 8 x 2 image gets levels of 4 x 1, 2 x 1 and 1
    // x 1.
    for (int i = 1; from->width > 1 || from->height > 1; ++i) {
        // halved() returns a finished new bitmap before the assignment, so `from` may point at
        // `level` itself.
        level = halved(*from);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
        from = &level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

}  // namespace

// Throws if a shader does not compile or a program does not link. Uniform locations are looked up
// once, since they stay the same for the life of a linked program.
GlBackend::GlBackend(MeshLibrary& meshes, TextureLibrary& textures, Window& window)
    : meshes_(meshes), textures_(textures), window_(window) {
    // A uniform the program does not have, or that its compiler dropped, gets location -1. GL
    // ignores writes to -1, so drawScene() can set the same list on all three mesh programs.
    auto setup = [](Program& p, unsigned id) {
        p.id = id;
        p.viewProj = glGetUniformLocation(id, "uViewProj");
        p.viewZ = glGetUniformLocation(id, "uViewZ");
        p.toSun = glGetUniformLocation(id, "uToSun");
        p.sunColor = glGetUniformLocation(id, "uSunColor");
        p.ambient = glGetUniformLocation(id, "uAmbient");
        p.unlit = glGetUniformLocation(id, "uUnlit");
        p.fogColor = glGetUniformLocation(id, "uFogColor");
        p.fogParams = glGetUniformLocation(id, "uFogParams");
        p.texture = glGetUniformLocation(id, "uTexture");
        p.veil = glGetUniformLocation(id, "uVeil");
        p.flash = glGetUniformLocation(id, "uFlash");
        p.flashColor = glGetUniformLocation(id, "uFlashColor");
        p.groundDelta = glGetUniformLocation(id, "uGroundDelta");
        p.tile = glGetUniformLocation(id, "uTile");
        p.texelPixels = glGetUniformLocation(id, "uTexelPixels");
    };
    setup(lit_, link("", kMeshVertex, kMeshFragment, kSceneVertexCommon));
    // Same sources with TEXTURED defined: fog and veil then move to the fragment stage, because
    // they have to go over the texture's colour.
    setup(textured_, link("#define TEXTURED 1\n", kMeshVertex, kMeshFragment, kSceneVertexCommon));
    setup(layered_, link("", layered::kVertex, layered::kFragment, kSceneVertexCommon));
    // A sampler bound to a unit overrides the filtering stored in the texture. These two read the
    // top level only, without the mip chain uploadTexture() made; drawScene() picks between them
    // by the mesh's layerNearest.
    glGenSamplers(1, &layeredSampler_);
    glSamplerParameteri(layeredSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(layeredSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(layeredSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(layeredSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &nearestSampler_);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    skyProgram_ = link("", kSkyVertex, kSkyFragment);
    skyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
    skyTop_ = glGetUniformLocation(skyProgram_, "uTop");
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    skyCells_ = glGetUniformLocation(skyProgram_, "uCells");
    skyVeil_ = glGetUniformLocation(skyProgram_, "uVeil");
    blurProgram_ = link("", kFullscreenVertex, kBlurFragment);
    blurSource_ = glGetUniformLocation(blurProgram_, "uSource");
    blurTexel_ = glGetUniformLocation(blurProgram_, "uTexel");
    copyProgram_ = link("", kFullscreenVertex, kCopyFragment);
    nightProgram_ = link("", kFullscreenVertex, kNightVisionFragment);
    nightSource_ = glGetUniformLocation(nightProgram_, "uSource");
    nightTint_ = glGetUniformLocation(nightProgram_, "uTint");
    nightParams_ = glGetUniformLocation(nightProgram_, "uParams");
    copySource_ = glGetUniformLocation(copyProgram_, "uSource");
    guiTextured_ = link("", kGuiVertex, kGuiTexturedFragment);
    guiTexturedProj_ = glGetUniformLocation(guiTextured_, "uProj");
    guiTexturedTex_ = glGetUniformLocation(guiTextured_, "uTexture");
    guiTexturedVeil_ = glGetUniformLocation(guiTextured_, "uVeil");
    guiPlain_ = link("", kGuiVertex, kGuiPlainFragment);
    guiPlainProj_ = glGetUniformLocation(guiPlain_, "uProj");
    guiPlainVeil_ = glGetUniformLocation(guiPlain_, "uVeil");
    glGenVertexArrays(1, &guiVao_);
    glGenBuffers(1, &guiVbo_);
    glGenBuffers(1, &guiIbo_);
    // The vertex array has to be bound before the index buffer, because it records that binding.
    // renderGui() later refills the same two buffers, so the pointers set here stay right.
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, guiIbo_);
    {
        const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    }
    glBindVertexArray(0);
    // Core profile refuses to draw without a bound vertex array, even when the vertices come from
    // gl_VertexID alone.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    {
        ParticleProgram& pp = particle_;
        pp.id = link("", kParticleVertex, kParticleFragment);
        pp.viewProj = glGetUniformLocation(pp.id, "uViewProj");
        pp.viewZ = glGetUniformLocation(pp.id, "uViewZ");
        pp.right = glGetUniformLocation(pp.id, "uRight");
        pp.up = glGetUniformLocation(pp.id, "uUp");
        pp.flat = glGetUniformLocation(pp.id, "uFlat");
        pp.light = glGetUniformLocation(pp.id, "uLight");
        pp.fogColor = glGetUniformLocation(pp.id, "uFogColor");
        pp.fogParams = glGetUniformLocation(pp.id, "uFogParams");
        pp.texture = glGetUniformLocation(pp.id, "uTexture");
        pp.veil = glGetUniformLocation(pp.id, "uVeil");
        pp.additive = glGetUniformLocation(pp.id, "uAdditive");
        glGenVertexArrays(1, &particleVao_);
        glGenBuffers(1, &particleVbo_);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        // Divisor 1 advances these once per particle instead of once per corner. Their pointers
        // are left to drawParticles(), which aims them at each batch.
        for (unsigned loc = 0; loc < 4; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        glBindVertexArray(0);
    }
    // The last callback captures this object, so the library must not call it once the object is
    // gone; the destructor calls clearGpu() for that.
    textures_.setGpu(
        uploadTexture,
        [](std::uintptr_t t) {
            auto id = static_cast<unsigned>(t);
            glDeleteTextures(1, &id);
        },
        [this](const ModelShot& shot, Bitmap& out) { return renderShot(shot, out); });
}

// The GL context must still be current and the texture library must still exist, as it is held by
// reference and called here.
GlBackend::~GlBackend() {
    releaseGui();
    textures_.clearGpu();
    // Slots for meshes that were never drawn hold zeros, which the glDelete calls ignore.
    for (auto& m : gpuMeshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteProgram(particle_.id);
    glDeleteSamplers(1, &layeredSampler_);
    glDeleteSamplers(1, &nearestSampler_);
    for (Target* t : {&blurTargets_[0], &blurTargets_[1], &blurTargets_[2], &nightTarget_}) {
        if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
        if (t->texture) glDeleteTextures(1, &t->texture);
    }
    for (unsigned p : {lit_.id, textured_.id, layered_.id, skyProgram_, blurProgram_, copyProgram_,
                       nightProgram_})
        glDeleteProgram(p);
}

std::string GlBackend::name() const {
    return window_.glRenderer();
}

// Uploads the mesh on its first use and returns the cached copy from then on, so vertices changed
// afterwards in the library do not show. The id must not be negative. A later call with a higher
// id may move the table and leave the reference stale; drawScene() uses it straight away.
GlBackend::GpuMesh& GlBackend::mesh(int id) {
    if (static_cast<size_t>(id) >= gpuMeshes_.size())
        gpuMeshes_.resize(static_cast<size_t>(id) + 1);
    GpuMesh& g = gpuMeshes_[static_cast<size_t>(id)];
    if (g.vao) return g;
    const Mesh& m = meshes_.byId(id);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                 m.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, weights)));
    // Enabled and set to step once per instance, but without pointers until setupInstanceAttribs()
    // gives them the batch's place in the instance buffer.
    for (unsigned loc = 4; loc < 8; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    g.indexCount = static_cast<int>(m.indices.size());
    return g;
}

// Expects the mesh's vertex array to be bound, as the pointers are stored there. InstanceData has
// to start with four vec4 in a row, the three matrix rows and the colour, for locations 4 to 7.
// With a 64-byte instance, a batch starting at 10 has its rows at bytes 640, 656 and 672 and its
// colour at 688.
void GlBackend::setupInstanceAttribs(std::uint32_t firstInstance) {
    // No base-instance draws in GL 3.3 / GLES 3.0: point the instance attributes at the batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = firstInstance * sizeof(InstanceData);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    for (unsigned k = 0; k < 4; ++k)
        glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
}

// Called at most once a pass by drawScene(). It leaves its own program and the empty vertex array
// bound, with blending off and depth writes on, so the caller has to select its program again.
void GlBackend::drawSky(const CameraPass& pass, const FrameLighting& light) {
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);  // LEQUAL against the cleared depth: only where nothing opaque was drawn
    glUseProgram(skyProgram_);
    // Casting the view to mat3 drops the camera's position and keeps its rotation, so the sky does
    // not shift as the camera moves.
    glm::mat4 inv = glm::inverse(pass.projection * glm::mat4(glm::mat3(pass.view)));
    glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(skyTop_, 1, glm::value_ptr(light.skyColor));
    glUniform3fv(skyHorizon_, 1, glm::value_ptr(light.horizonColor));
    glUniform2i(skyCells_, kSkyColumns, kSkyRows);
    glUniform4f(skyVeil_, veil_.offset.r, veil_.offset.g, veil_.offset.b, veil_.scale);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyRows * kSkyColumns * 6);
    glDepthMask(GL_TRUE);
}

// Keeps the target if it already has the size, otherwise gives the same texture new storage and
// attaches it. The framebuffer is left bound in the second case and not in the first, so callers
// bind what they need afterwards.
void GlBackend::ensureTarget(Target& t, int w, int h) {
    if (t.texture && t.w == w && t.h == h) return;
    if (!t.texture) glGenTextures(1, &t.texture);
    if (!t.fbo) glGenFramebuffers(1, &t.fbo);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped so that blur taps beyond the edge repeat the border pixel instead of bringing in the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    t.w = w;
    t.h = h;
}

// Softens the pass's part of framebuffer 0 in place: shrink to half, then to a quarter, blur that
// into a third target, and stretch the result back. On return the pass's viewport and scissor are
// set again and the depth test is on; blending stays off.
void GlBackend::blur(const CameraPass& pass) {
    const int x = pass.viewport.x, y = pass.viewport.y, w = pass.viewport.z, h = pass.viewport.w;
    Target& half = blurTargets_[0];
    Target& quarter = blurTargets_[1];
    Target& soft = blurTargets_[2];
    // A 1280 x 720 view gives 640 x 360 and 320 x 180; the floor of 1 keeps very thin views from
    // asking for an empty texture.
    ensureTarget(half, std::max(1, w / 2), std::max(1, h / 2));
    ensureTarget(quarter, std::max(1, w / 4), std::max(1, h / 4));
    ensureTarget(soft, quarter.w, quarter.h);
    // The scissor box is in window coordinates and would also cut the blits and draws into the
    // small targets.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Shrink in two halvings: each averages 2 x 2 pixels, so thin lines do not sparkle.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half.fbo);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, half.w, half.h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, half.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, quarter.fbo);
    glBlitFramebuffer(0, 0, half.w, half.h, 0, 0, quarter.w, quarter.h, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // Blur the small copy; the taps reach about as far as they would at full size.
    glBindFramebuffer(GL_FRAMEBUFFER, soft.fbo);
    glViewport(0, 0, soft.w, soft.h);
    glUseProgram(blurProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, quarter.texture);
    glUniform1i(blurSource_, 0);
    // A quarter of a small texel is one full-size pixel: at a width of 320 it is 0.25 / 320 = 1 /
    // 1280. The furthest taps, at 4.5 * 1.4 = 6.3, thus reach about 6 screen pixels. The 13
    // weights add up to 1, so brightness is kept.
    glUniform2f(blurTexel_, 0.25f / static_cast<float>(soft.w), 0.25f / static_cast<float>(soft.h));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // And back over the view, stretched.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(copyProgram_);
    glBindTexture(GL_TEXTURE_2D, soft.texture);
    glUniform1i(copySource_, 0);
    // The triangle (-1, -1), (3, -1), (-1, 3) winds counter-clockwise, so it passes the back-face
    // culling that drawScene() has on.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

// Recolours the pass's part of framebuffer 0. A framebuffer's own picture cannot be sampled while
// it is being drawn to, so it is copied aside first. drawScene() runs this after blur(), so it
// works on the blurred picture when both are on.
void GlBackend::nightVision(const CameraPass& pass) {
    const int x = pass.viewport.x, y = pass.viewport.y, w = pass.viewport.z, h = pass.viewport.w;
    ensureTarget(nightTarget_, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, nightTarget_.fbo);
    glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(nightProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, nightTarget_.texture);
    glUniform1i(nightSource_, 0);
    const auto& nv = pass.nightVision;
    glUniform3f(nightTint_, nv.tint.r, nv.tint.g, nv.tint.b);
    // With a gain of 4, the shader's 1 - exp(-luminance * gain) lifts 0.1 to 0.33 and holds 1.0 at
    // 0.98. The seed shifts the grain's input, so another value gives another pattern.
    glUniform4f(nightParams_, nv.gain, nv.noise, nv.vignette, nv.seed);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_DEPTH_TEST);
}

// The veils found here are positions in the GUI's draw lists, and drawGui() uses them later, so
// those lists must not change in between.
void GlBackend::draw(const RenderFrame& f) {
    veils_ = guiVeils();  // once a frame: the GUI pass after the scene uses them too
    veilsFresh_ = true;
    veil_ = veils_.scene();
    drawScene(f, 0);
}

// Draws the frame's passes into `target` (0 for the window), tinted by veil_, which must be set
// beforehand. It refills the shared instance buffer, so batch offsets hold only until the next
// call, renderShot()'s included. After drawing passes it leaves the scissor test off and no vertex
// array bound, with culling and the depth test on.
void GlBackend::drawScene(const RenderFrame& f, unsigned target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, f.width, f.height);
    // glClear obeys the scissor box and the write masks, and earlier drawing may have left either
    // narrowed.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    auto clearColor = [this](glm::vec3 c) {
        // Clears bypass the shaders, so the veil the shaders apply has to be worked into the clear
        // colour here.
        c = veil_.apply(c);
        glClearColor(c.r, c.g, c.b, 1);
    };
    // Nothing looks at the scene: show the sky colour, not last frame's junk. Under an opaque
    // veil nothing of the scene shows.
    if (f.passes.empty() || veil_.hidesAll()) {
        clearColor(f.lighting.skyColor);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // A camera that leaves part of the screen undrawn (the scope's lens) gets black around it,
    // not last frame's picture.
    for (const CameraPass& pass : f.passes)
        if (pass.viewport != glm::ivec4(0, 0, f.width, f.height)) {
            clearColor(glm::vec3(0));
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }

    // All instances of every pass go up in one buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = f.instances.size() * sizeof(InstanceData);
    // Grows to at least twice the old capacity and never shrinks: from 1000 bytes, a need of 1200
    // gives 2000 and a need of 5000 gives 5000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Passing no data gives the buffer new storage, so the upload need not wait for draws still
    // reading the previous contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), f.instances.data());

    particlesUploaded_ = false;

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL rather than LESS, because the sky lies exactly at the cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    const FrameLighting& L = f.lighting;

    for (const CameraPass& pass : f.passes) {
        glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
        glScissor(pass.viewport.x, pass.viewport.y, pass.viewport.z, pass.viewport.w);
        glEnable(GL_SCISSOR_TEST);
        // A depth clear does nothing while depth writes are off.
        glDepthMask(GL_TRUE);
        bool gradientSky = false;
        switch (pass.clear) {
            case CameraClear::Sky:
                if (L.skyMode == SkyMode::Color) {
                    clearColor(L.skyColor);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                } else {
                    // Depth alone is enough: the gradient sky will later colour what the opaque
                    // batches leave bare.
                    glClear(GL_DEPTH_BUFFER_BIT);
                    gradientSky = true;
                }
                break;
            case CameraClear::SolidColor:
                clearColor({pass.background.r, pass.background.g, pass.background.b});
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::DepthOnly:
                // Keeps the colours already there, so this pass draws on top of them.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClear::Nothing:
                break;
        }

        const glm::mat4 viewProj = pass.projection * pass.view;
        // The view matrix's third row: its product with a world point is the view-space z,
        // negative ahead of the camera, which the shaders negate to get depth.
        const glm::vec4 viewZ = glm::row(pass.view, 2);
        // Keeps 1 / fogSpan finite when start and end coincide. Fog from 50 to 150 has a span of
        // 100, so depth 100 gets (100 - 50) * 0.01 = 0.5.
        const float fogSpan = std::max(L.fogEnd - L.fogStart, 1e-3f);
        const Program* current = nullptr;
        // Runs one step past the last batch so that the sky is also drawn when no transparent
        // batch follows; `end` is tested first, which keeps that step from reading f.batches.
        // Opaque batches have to come before transparent ones: these write no depth, so an opaque
        // mesh drawn later could paint over one in front of it.
        for (std::uint32_t b = pass.firstBatch; b <= pass.firstBatch + pass.batchCount; ++b) {
            const bool end = b == pass.firstBatch + pass.batchCount;
            if (gradientSky &&
                (end || f.batches[b].transparent)) {  // opaque done: fill the rest with sky
                drawSky(pass, L);
                gradientSky = false;
                // drawSky() switched programs, so the next batch must set its own up again.
                current = nullptr;
            }
            if (end) break;
            const DrawBatch& batch = f.batches[b];
            const Program* prog = batch.layered        ? &layered_
                                  : batch.texture >= 0 ? &textured_
                                                       : &lit_;
            if (prog != current) {
                // Uniforms belong to a program, so they are set on each switch; `current` starts
                // empty in each pass because the matrices differ.
                current = prog;
                glUseProgram(prog->id);
                glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform4fv(prog->viewZ, 1, glm::value_ptr(viewZ));
                glUniform3fv(prog->toSun, 1, glm::value_ptr(L.toSun));
                glUniform3fv(prog->sunColor, 1, glm::value_ptr(L.sunColor));
                glUniform3fv(prog->ambient, 1, glm::value_ptr(L.ambient));
                // The shader adds this scaled by 0.5 - 0.5 * n.y: nothing for a face looking up,
                // half for a wall, the whole for one looking down, which ends at groundAmbient.
                const glm::vec3 groundDelta = L.groundAmbient - L.ambient;
                glUniform3fv(prog->groundDelta, 1, glm::value_ptr(groundDelta));
                glUniform3fv(prog->fogColor, 1, glm::value_ptr(L.fogColor));
                glUniform3f(prog->fogParams, L.fogStart, 1.0f / fogSpan, L.fog ? 1.0f : 0.0f);
                if (prog->texture >= 0) glUniform1i(prog->texture, 0);
                glUniform4f(prog->veil, veil_.offset.r, veil_.offset.g, veil_.offset.b,
                            veil_.scale);
                glUniform4f(prog->flash, f.flash.position.x, f.flash.position.y, f.flash.position.z,
                            f.flash.radius);
                glUniform3fv(prog->flashColor, 1, glm::value_ptr(f.flash.color));
            }
            glUniform1f(prog->unlit, batch.unlit ? 1.0f : 0.0f);
            if (batch.layered) {
                const float tile = std::max(meshes_.byId(batch.mesh).layerTile, 0.01f);
                glUniform1f(prog->tile, tile);
                // A texel's size in pixels at unit depth: the shader fades the grain out
                // where texels shrink below a pixel (the zoomed scope keeps it further out).
                const float texel =
                    tile / static_cast<float>(std::max(textures_.byId(batch.texture).width, 1));
                // projection[1][1] times half the viewport height is the number of pixels one unit
                // spans at depth 1. For a tile of 2 over 256 texels, a 90 degree view and 1080
                // rows, that is 540 * 2 / 256 = 4.2 pixels, so a texel falls below a pixel beyond
                // a depth of about 4.2.
                glUniform1f(
                    prog->texelPixels,
                    pass.projection[1][1] * static_cast<float>(pass.viewport.w) * 0.5f * texel);
            }
            // See-through batches test depth but do not write it, so one does not hide another
            // drawn after it; they blend in the order of f.batches.
            if (batch.transparent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            if (batch.texture >= 0) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D,
                              static_cast<unsigned>(textures_.gpuHandle(batch.texture)));
                // Sampler 0 means the texture's own filtering. A sampler left bound across an
                // untextured batch has no effect, since lit_ reads no texture.
                glBindSampler(0, !batch.layered                          ? 0
                                 : meshes_.byId(batch.mesh).layerNearest ? nearestSampler_
                                                                         : layeredSampler_);
            }
            GpuMesh& g = mesh(batch.mesh);
            glBindVertexArray(g.vao);
            // Needed for each batch, even of the same mesh, because the vertex array still holds
            // the offsets of the batch before.
            setupInstanceAttribs(batch.first);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.count));
        }
        // What follows on unit 0 (particles, the blur, the GUI) relies on its textures' own
        // settings.
        glBindSampler(0, 0);
        if (!f.particles.empty()) drawParticles(f, pass);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        if (pass.blur && pass.viewport.z > 0 && pass.viewport.w > 0) blur(pass);
        if (pass.nightVision.on && pass.viewport.z > 0 && pass.viewport.w > 0) nightVision(pass);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glViewport(0, 0, f.width, f.height);
}

// Draws the particle batches whose layer the camera sees, as six corners per instance made in the
// shader. Returns before touching the buffer when none is visible. Culling and the blend function
// are put back here; blending and depth writes are left for drawScene() to reset.
void GlBackend::drawParticles(const RenderFrame& f, const CameraPass& pass) {
    bool any = false;
    // The range test comes before the shift, since shifting by a negative amount or by the mask's
    // whole width is undefined. Mask 5 (binary 101) shows layers 0 and 2.
    for (const ParticleBatch& b : f.particles)
        any = any || (b.layer >= 0 && b.layer < 32 && (pass.cullingMask >> b.layer & 1u));
    if (!any) return;
    if (!particlesUploaded_) {  // once a frame, for every pass
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        const size_t bytes = f.particleInstances.size() * sizeof(ParticleInstance);
        if (bytes > particleCapacity_) particleCapacity_ = std::max(bytes, particleCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                        f.particleInstances.data());
        // Later passes of the same drawScene() call draw from this upload.
        particlesUploaded_ = true;
    }
    const FrameLighting& L = f.lighting;
    const glm::mat4 viewProj = pass.projection * pass.view;
    const glm::vec4 viewZ = glm::row(pass.view, 2);
    // The transpose of a rotation is its inverse, which turns the camera's x and y axes into world
    // directions for the billboards. It holds as long as the view matrix has no scale.
    const glm::mat3 toWorld = glm::transpose(glm::mat3(pass.view));
    const glm::vec3 right = toWorld * glm::vec3(1, 0, 0), up = toWorld * glm::vec3(0, 1, 0);
    const float fogSpan = std::max(L.fogEnd - L.fogStart, 1e-3f);
    // Smoke and dust are lit from every side at once: the ambient and some of the sun.
    const glm::vec3 shade = glm::min(L.ambient + L.sunColor * 0.55f, glm::vec3(1.2f));
    const ParticleProgram& pp = particle_;
    glUseProgram(pp.id);
    glUniformMatrix4fv(pp.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4fv(pp.viewZ, 1, glm::value_ptr(viewZ));
    glUniform3fv(pp.right, 1, glm::value_ptr(right));
    glUniform3fv(pp.up, 1, glm::value_ptr(up));
    glUniform3fv(pp.fogColor, 1, glm::value_ptr(L.fogColor));
    glUniform3f(pp.fogParams, L.fogStart, 1.0f / fogSpan, L.fog ? 1.0f : 0.0f);
    glUniform1i(pp.texture, 0);
    glUniform4f(pp.veil, veil_.offset.r, veil_.offset.g, veil_.offset.b, veil_.scale);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // A quad lying on a surface may be wound either way as the camera sees it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    for (const ParticleBatch& b : f.particles) {
        if (b.layer < 0 || b.layer >= 32 || !(pass.cullingMask >> b.layer & 1u)) continue;
        const bool flat = b.facing == ParticleFacing::Flat;
        const bool additive = b.blend == ParticleBlend::Additive;
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Marks sit on their surface: pulled towards the eye so the surface never hides them.
        if (flat) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glUniform1f(pp.flat, flat ? 1.0f : 0.0f);
        glUniform1f(pp.additive, additive ? 1.0f : 0.0f);
        const glm::vec3 light = b.shaded ? shade : glm::vec3(1);
        glUniform3fv(pp.light, 1, glm::value_ptr(light));
        glBindTexture(GL_TEXTURE_2D,
                      b.texture >= 0 ? static_cast<unsigned>(textures_.gpuHandle(b.texture)) : 0);
        // As with meshes, the batch's start goes into the pointers, since GL 3.3 has no base
        // instance; gl_VertexID then runs from 0 to 5 for each particle.
        const size_t base = b.first * sizeof(ParticleInstance);
        for (unsigned k = 0; k < 4; ++k)
            glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.count));
        if (flat) glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
}

// Renders the shot's parts offscreen and returns them as a Bitmap with alpha. It builds a one-pass
// RenderFrame and sends it through drawScene(), so a shot is shaded like the scene. Returns false
// with `out` untouched for an empty or too large size or an incomplete framebuffer; parts with an
// unknown mesh are left out.
bool GlBackend::renderShot(const ModelShot& shot, Bitmap& out) {
    const int ss = std::clamp(shot.supersample, 1, 4);
    const int w = shot.width * ss, h = shot.height * ss;
    // The limit is on the supersampled size: 1024 pixels at 4 samples a side is 4096 and passes,
    // 1025 is 4100 and does not.
    if (shot.width <= 0 || shot.height <= 0 || w > 4096 || h > 4096) return false;

    // The frame: one pass, the parts batched by mesh and texture.
    RenderFrame f;
    f.width = w;
    f.height = h;
    FrameLighting& L = f.lighting;
    // Normalising a zero vector would give NaNs; a missing direction becomes straight up.
    L.toSun = glm::length(shot.toSun) > 0 ? glm::normalize(shot.toSun) : glm::vec3(0, 1, 0);
    L.sunColor = shot.sunColor;
    L.ambient = shot.ambient;
    L.skyMode = shot.gradientSky ? SkyMode::Gradient : SkyMode::Color;
    L.skyColor = shot.skyTop;
    L.horizonColor = shot.skyHorizon;
    L.fog = shot.fog && shot.fogEnd > shot.fogStart;
    L.fogColor = shot.fogColor;
    L.fogStart = shot.fogStart;
    L.fogEnd = shot.fogEnd;
    CameraPass pass;
    pass.view = shot.view;
    pass.projection = shot.projection;
    pass.eye = glm::vec3(glm::inverse(shot.view)[3]);
    pass.viewport = {0, 0, w, h};
    // The background is cleared further down, with its own alpha, whereas drawScene()'s colour
    // clears write alpha 1. The viewport equals the frame, so the black clear for partly covered
    // frames does not run either.
    pass.clear = shot.gradientSky ? CameraClear::Sky : CameraClear::Nothing;
    pass.cullingMask = 0;  // no particles
    struct Item {
        int mesh, texture;
        bool transparent;
        InstanceData data;
    };
    std::vector<Item> items;
    for (const ShotPart& part : shot.parts) {
        const int mesh = meshes_.idOf(part.mesh);
        if (mesh < 0) continue;
        const int texture = part.texture.empty() ? -1 : textures_.idOf(part.texture);
        const glm::mat4& m = part.model;
        Item it{mesh, texture, part.color.a < 0.999f, {}};
        // glm indexes by column first, so m[0][0] to m[3][0] is the first row; the translation
        // m[3] ends up in the w components.
        it.data.row0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
        it.data.row1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
        it.data.row2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
        it.data.color = part.color;
        items.push_back(it);
    }
    // Opaque parts first, as drawScene() expects, then equal meshes and textures side by side so
    // they share a batch. The stable sort keeps parts with equal keys in the order the shot gave
    // them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return b.transparent;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.texture < b.texture;
    });
    for (const Item& it : items) {
        // A batch is a run of neighbours with the same mesh, texture and transparency. Meshes 3,
        // 3, 7 give two batches: first 0 with count 2, and first 2 with count 1.
        if (f.batches.empty() || f.batches.back().mesh != it.mesh ||
            f.batches.back().texture != it.texture ||
            f.batches.back().transparent != it.transparent) {
            DrawBatch b;
            b.mesh = it.mesh;
            b.texture = it.texture;
            b.transparent = it.transparent;
            b.first = static_cast<std::uint32_t>(f.instances.size());
            f.batches.push_back(b);
        }
        ++f.batches.back().count;
        f.instances.push_back(it.data);
    }
    pass.batchCount = static_cast<std::uint32_t>(f.batches.size());
    f.passes.push_back(pass);
    // Textures first: painting one may render a picture of its own.
    for (const DrawBatch& b : f.batches)
        if (b.texture >= 0) textures_.gpuHandle(b.texture);

    unsigned fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // An incomplete framebuffer skips the drawing, but the GL objects are still deleted below
    // before the function returns false.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<std::uint8_t> rows;
    if (complete) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, w, h);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(shot.background.r, shot.background.g, shot.background.b, shot.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Unveiled: the GUI's dims belong to the screen, not to the picture.
        const VeilTint keep = veil_;
        veil_ = VeilTint{};
        drawScene(f, fbo);
        veil_ = keep;
        rows.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glViewport(0, 0, window_.drawableWidth(), window_.drawableHeight());
    if (!complete) return false;

    // Averaged down, top row first; colour weighted by cover so clear edges do not darken.
    out = Bitmap(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    // GL's first row is the bottom one: with h = 8 and ss = 2, output row 0 reads
                    // rows 7 and 6.
                    const std::uint8_t* p =
                        &rows[(static_cast<size_t>(h - 1 - (y * ss + j)) * static_cast<size_t>(w) +
                               static_cast<size_t>(x * ss + i)) *
                              4];
                    // With one opaque white sample and three clear ones, the weighted colour stays
                    // 255 and alpha becomes 255 / 4, rounded to 64; a plain average would have
                    // darkened the colour to a quarter as well.
                    const float a = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                }
            std::uint8_t* o = out.at(x, y);
            // A pixel with no cover at all gets 0 rather than a division by zero; the cap catches
            // float rounding just above 255.
            for (int c = 0; c < 3; ++c)
                o[c] =
                    static_cast<std::uint8_t>(sum[3] > 0 ? std::min(255.0f, sum[c] / sum[3]) : 0);
            o[3] = static_cast<std::uint8_t>(
                std::lround(255.0f * sum[3] / static_cast<float>(ss * ss)));
        }
    return true;
}

// Prepares the current ImGui context for this backend, and does nothing when there is none.
// guiData() refuses a context that has not been through here, so its GUI is not drawn.
void GlBackend::guiNewFrame() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (!ctx) return;
    ImGuiIO& io = ImGui::GetIO();
    if (ctx != guiContext_) {
        io.BackendRendererName = "korvane-gl";
        // Promises to honour VtxOffset, which lets ImGui put more than 65536 vertices in a list
        // with 16-bit indexes; renderGui() passes it as the base vertex.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        guiContext_ = ctx;
    }
    // The font atlas is shared by GUI contexts and outlives a GL context: upload it whenever
    // it does not name our texture.
    const auto ours = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_));
    if (fontTexture_ && io.Fonts->TexID == ours) return;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Draw commands carry this id, which is how renderGui() tells text and solid shapes from
    // pictures.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
}

// Gives null when there is no context, when it is not the one guiNewFrame() set up, when there is
// no font texture, or when nothing was rendered. ImGui keeps Valid true from Render() to the next
// NewFrame(), which also bounds how long the pointer may be used.
const ImDrawData* GlBackend::guiData() const {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (!ctx || ctx != guiContext_ || !fontTexture_) return nullptr;
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid || data->CmdListsCount == 0) return nullptr;
    return data;
}

// `under` needs one entry more than `veils`: entry k tints what is drawn before veil k, and the
// last one what comes after them all. So without draw data the answer is no veils and a single
// default tint.
GuiVeils GlBackend::guiVeils() const {
    const ImDrawData* data = guiData();
    if (!data) return {{}, {VeilTint{}}};
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    return findVeils(*data, {white.x, white.y});
}

// Takes over the veils draw() found, so scene and GUI agree on them. Clearing the flag makes a
// later GUI pass without a draw() find them anew instead of using positions from an old frame.
void GlBackend::drawGui() {
    if (!veilsFresh_) veils_ = guiVeils();  // no scene drawn since the last GUI pass
    veilsFresh_ = false;
    if (const ImDrawData* data = guiData()) renderGui(*data, veils_);
}

// Draws ImGui's lists in order, with two departures: veils are left out and worked into the
// colours below them, and large solid areas get a cheaper program. It leaves culling and the depth
// test off, which drawScene() turns on again.
void GlBackend::renderGui(const ImDrawData& data, const GuiVeils& veils) {
    const int fbW = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int fbH = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    if (fbW <= 0 || fbH <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbW, fbH);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha gets its own factors so that cover adds up: 0.5 over 0.5 gives 0.75, where the colour
    // factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, an orthographic projection with y turned over: on an 800 x 600 display at
    // the origin, (0, 0) goes to (-1, 1) and (800, 600) to (1, -1).
    const float proj[16] = {2 / (r - l), 0, 0, 0,  0, 2 / (t - b),       0,
                            0,           0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t),
                            0,           1};
    // Both programs need the matrix. The textured one comes last because `plain` below starts as
    // false.
    glUseProgram(guiPlain_);
    glUniformMatrix4fv(guiPlainProj_, 1, GL_FALSE, proj);
    glUseProgram(guiTextured_);
    glUniformMatrix4fv(guiTexturedProj_, 1, GL_FALSE, proj);
    glUniform1i(guiTexturedTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, guiIbo_);

    const ImTextureID font = ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const auto indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // Mirrors of the GL state, which `use` compares against to skip needless switches; they must
    // match what is set above.
    bool plain = false, blending = true;
    auto use = [&](bool wantPlain, bool wantBlend) {
        if (wantPlain != plain)
            glUseProgram(wantPlain ? guiPlain_ : guiTextured_), plain = wantPlain;
        if (wantBlend != blending)
            (wantBlend ? glEnable : glDisable)(GL_BLEND), blending = wantBlend;
    };
    // Veils are not drawn: what comes before one is drawn veiled, or not at all if it is
    // opaque.
    size_t nextVeil = 0;
    // Writes the tint to both programs, then selects again the one `plain` names, so that the
    // mirror stays true.
    auto setVeil = [&](const VeilTint& v) {
        for (auto [program, at] :
             {std::pair{guiPlain_, guiPlainVeil_}, std::pair{guiTextured_, guiTexturedVeil_}}) {
            glUseProgram(program);
            glUniform4f(at, v.offset.r, v.offset.g, v.offset.b, v.scale);
        }
        glUseProgram(plain ? guiPlain_ : guiTextured_);
    };
    setVeil(veils.under.front());
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) *
                         static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must not
            // be called. A real callback has to leave program, buffers and blending as it found
            // them, for they are not set up again after it.
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            const float x0 = (cmd.ClipRect.x - l) * data.FramebufferScale.x,
                        y0 = (cmd.ClipRect.y - t) * data.FramebufferScale.y;
            const float x1 = (cmd.ClipRect.z - l) * data.FramebufferScale.x,
                        y1 = (cmd.ClipRect.w - t) * data.FramebufferScale.y;
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts the scissor box from the bottom: with 600 rows, a clip from y = 100 to 150
            // starts at 450 with a height of 50.
            glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fbH) - y1),
                      static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            auto drawRange = [&](unsigned first, unsigned count) {
                if (!count) return;
                glDrawElementsBaseVertex(
                    GL_TRIANGLES, static_cast<GLsizei>(count), indexType,
                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(ImDrawIdx)),
                    static_cast<GLint>(cmd.VtxOffset));
            };
            const unsigned cmdEnd = cmd.IdxOffset + cmd.ElemCount;
            // Pictures are drawn whole, with the texture read and blending. An opaque veil still
            // to come would cover them, so they are then skipped.
            if (cmd.GetTexID() != font) {
                use(false, true);
                if (!veils.under[nextVeil].hidesAll()) drawRange(cmd.IdxOffset, cmd.ElemCount);
                continue;
            }
            // Runs of plain triangles (no picture) covering much of the screen are drawn on
            // their own, without the texture read, and without blending when all of them are
            // opaque; everything else (text, icons, soft edges) as it comes, in order.
            const ImDrawIdx* idx = list->IdxBuffer.Data;
            const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
            // Exact comparison works because ImGui gives solid shapes the atlas's white coordinate
            // unchanged. With one corner elsewhere, the triangle needs the texture.
            auto isPlain = [&](unsigned i) {
                for (unsigned k = 0; k < 3; ++k) {
                    const ImDrawVert& v = vtx[idx[i + k]];
                    if (v.uv.x != white.x || v.uv.y != white.y) return false;
                }
                return true;
            };
            // With 255 at all three corners, the alpha in between is 255 too, and blending would
            // change nothing.
            auto isOpaque = [&](unsigned i) {
                for (unsigned k = 0; k < 3; ++k)
                    if ((vtx[idx[i + k]].col >> IM_COL32_A_SHIFT & 0xFF) != 0xFF) return false;
                return true;
            };
            auto area = [&](unsigned i) {
                // Half the cross product of two edges, without sign, so winding does not matter.
                // Clipping is not taken off, so a shape partly cut away counts in full.
                const ImVec2 a = vtx[idx[i]].pos, b2 = vtx[idx[i + 1]].pos, c = vtx[idx[i + 2]].pos;
                return std::abs((b2.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b2.y - a.y)) * 0.5f;
            };
            constexpr float kWorthIt =
                20000;  // pixels: below that a state change costs more than it saves
            // Splits a range into draws without changing the order. Take text at indexes 0 to 30,
            // an opaque 300 x 200 rectangle at 30 to 36 and text up to 60: the rectangle covers
            // 60000 pixels, so 0 to 30 goes out textured, 30 to 36 plain and unblended, and 36 to
            // 60 textured at the end.
            auto drawPlainRuns = [&](unsigned begin, unsigned end) {
                // The first index not drawn yet; plain runs too small to pay off stay waiting and
                // go out with the text around them.
                unsigned pending = begin;
                for (unsigned i = begin; i + 2 < end;) {
                    if (!isPlain(i)) {
                        i += 3;
                        continue;
                    }
                    // A run of plain triangles of one kind: opaque or not.
                    const bool opaque = isOpaque(i);
                    unsigned j = i;
                    float covered = 0;
                    while (j + 2 < end && isPlain(j) && isOpaque(j) == opaque)
                        covered += area(j), j += 3;
                    if (covered >= kWorthIt) {
                        // What is waiting goes out first, so the run still lands on top of it.
                        use(false, true);
                        drawRange(pending, i - pending);
                        use(true, !opaque);
                        drawRange(i, j - i);
                        pending = j;
                    }
                    i = j;
                }
                use(false, true);
                drawRange(pending, end - pending);
            };
            // The command in pieces between the veils it holds.
            for (unsigned pos = cmd.IdxOffset;;) {
                // Looking at the next veil alone is enough, as they are taken in drawing order; it
                // lies in this command if it belongs to this list and starts before the command's
                // end.
                const bool atVeil = nextVeil < veils.veils.size() &&
                                    veils.veils[nextVeil].list == n &&
                                    veils.veils[nextVeil].first < cmdEnd;
                const unsigned stop = atVeil ? veils.veils[nextVeil].first : cmdEnd;
                if (!veils.under[nextVeil].hidesAll()) drawPlainRuns(pos, stop);
                if (!atVeil) break;
                // Steps over the veil's two triangles, six indexes. A command from 0 to 60 with a
                // veil at 24 draws 0 to 24 with the tint under that veil and 30 to 60 with the
                // next tint.
                pos = stop + 6;
                setVeil(veils.under[++nextVeil]);
            }
        }
    }
    use(false, true);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Undoes guiNewFrame(). The atlas's id is cleared only if it still names our texture, since
// another backend may have put its own there. Zeroing the members makes a second call harmless,
// and lets guiNewFrame() start afresh.
void GlBackend::releaseGui() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    if (ctx && ctx == guiContext_) {
        ImGuiIO& io = ImGui::GetIO();
        if (io.Fonts->TexID ==
            reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)))
            io.Fonts->SetTexID(nullptr);
        io.BackendRendererName = nullptr;
        io.BackendFlags &= ~ImGuiBackendFlags_RendererHasVtxOffset;
    }
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    fontTexture_ = 0;
    guiContext_ = nullptr;
}

// Reads the window's back buffer, so it has to come before swap(), after which the buffer's
// contents are undefined. The bitmap has its top row first.
void GlBackend::readPixels(int width, int height, Bitmap& out) {
    out = Bitmap(width, height);
    std::vector<std::uint8_t> rows(out.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)  // GL rows go bottom up
        std::memcpy(&out.rgba[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    // Alpha in the back buffer is a by-product of blending; 255 makes the picture opaque.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
}

void GlBackend::swap() {
    window_.swap();
}

}  // namespace platform
