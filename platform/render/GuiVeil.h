#pragma once
// Veils: plain rectangles of one colour laid over the whole screen (the dim behind a lesson
// or a menu). Blending one costs a read and a write at every pixel, which a software
// rasteriser pays in full; instead, what lies under a veil is drawn already veiled, as
// colour * scale + offset, the very colour blending the veil over it would give (a veil is an
// affine map of the colour, so it can be applied to each layer under it or to their blend
// alike). An opaque veil hides what is under it, which is then not drawn at all.
#include <glm/glm.hpp>

#include <vector>

struct ImDrawData;

namespace platform {

// colour -> colour * scale + offset, per channel.
struct VeilTint {
    glm::vec3 offset{0};
    float scale = 1;

    glm::vec3 apply(glm::vec3 c) const { return c * scale + offset; }
    bool identity() const { return scale == 1 && offset == glm::vec3(0); }
    bool hidesAll() const { return scale <= 0; }
    // A veil of this colour (alpha = how much it covers) laid over what this tint has done.
    VeilTint then(glm::vec4 veil) const;
};

struct GuiVeil {
    int list = 0;        // which draw list
    unsigned first = 0;  // its first index in that list's index buffer (six indices)
    glm::vec4 color{0};  // straight alpha
};

struct GuiVeils {
    std::vector<GuiVeil> veils;  // in drawing order
    // under[k]: what veils k and after do to what is drawn before veil k (and after veil k-1);
    // under.back() is the identity, for what comes after the last veil.
    std::vector<VeilTint> under;
    const VeilTint& scene() const { return under.front(); }
};

// The veils of a frame's GUI: two plain triangles (both on the font atlas's white texel) of one
// colour, forming a rectangle that covers the display, unclipped. `whiteUv` is that texel.
GuiVeils findVeils(const ImDrawData& data, glm::vec2 whiteUv);

}  // namespace platform
