#pragma once
// The layered surface shading: a mesh whose texture holds four grey surface grains, one per
// channel, blended at each vertex by its weights (Vertex::weights) and multiplied into the
// vertex colour. The texture is laid over the world by the vertex's world position, seen
// along the axis its normal leans to most (the ground from above, walls from the side), every
// uTile metres, so a scaled wall keeps its bricks' size. Lighting and fog stay per vertex as
// in the main program; the fragment pays for one bilinear read without mipmaps and a dot
// product (on llvmpipe, Level1 at 1280 x 720: about +2.5 ms a frame; a mipmapped read cost
// +3.7 ms, a nearest-texel one +1.7 ms but shows its texels under the scope), and the vertices
// fade the grain out where texels fall below a pixel, the mipmaps' work done once a vertex.
// Layered meshes draw opaque. The frame's uniforms and the light are the scene programs' common
// vertex part (GlBackend.cpp), so a flash lights the ground and the walls too.
// Internal to platform/render (GlBackend.cpp).

namespace platform::layered {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 aWeights;
uniform float uTile;        // metres per repeat of the texture
uniform float uTexelPixels; // pixels a texel covers at unit view depth
// The fragment's colour is vBase + vGrain * dot(vWeights, texel): the lit colour under the
// fog and the veils, split into what the grain scales and what it does not.
out vec3 vBase;
out vec3 vGrain;
out vec4 vWeights;
out vec2 vUv;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = worldNormal(aNormal, iRow0, iRow1, iRow2);
    vec4 albedo = aColor * iColor;
    vec3 light = sceneLight(n, world);
    vec3 lit = albedo.rgb * mix(light, vec3(1.0), uUnlit);
    float depth = -dot(uViewZ, vec4(world, 1.0));
    float fog = clamp((depth - uFogParams.x) * uFogParams.y, 0.0, 1.0) * uFogParams.z;
    // mix(lit * grain, fog colour, fog) * veil.a + veil.rgb, with grain = 1 + dot(w, 2t - 1).
    vec3 scaled = lit * ((1.0 - fog) * uVeil.a);
    vGrain = scaled;
    // Where a texel shrinks below a pixel the grain would only sparkle: it fades out, once a
    // vertex, instead of the texture's mipmaps doing it at every pixel.
    float fade = clamp(uTexelPixels / max(depth, 0.01) * 1.5 - 0.5, 0.0, 1.0);
    vBase = scaled * (1.0 - dot(aWeights, vec4(fade))) + uFogColor * (fog * uVeil.a) + uVeil.rgb;
    vWeights = aWeights * (2.0 * fade);
    vec3 a = abs(n);
    vec2 uv = a.y >= max(a.x, a.z) ? world.xz : (a.x >= a.z ? vec2(world.z, -world.y)
                                                             : vec2(world.x, -world.y));
    vUv = uv / uTile;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vBase;
in vec3 vGrain;
in vec4 vWeights;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(vBase + vGrain * dot(vWeights, texture(uTexture, vUv)), 1.0);
}
)";

}  // namespace platform::layered
