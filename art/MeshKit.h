#pragma once
// The pieces the mission art files share: the land as a height field, smoothstep for shaping
// it, and a straight wall of staggered sacks. Each file keeps its own shapes and colours and
// hands them in; these only do the building.
#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace art::meshkit {

using namespace platform;

// 0 below e0, 1 beyond e1, a smooth S between (e0 may be above e1: the S runs backwards).
inline float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A square of land `size` metres across in cells x cells, centred on the origin: each vertex
// raised to height(x, z) + lift, its normal from height's slope over one cell either side, its
// colour colour(position) (a 0..1 rgb). `lift` sinks the land a little under flat ground laid
// over it.
template <class Height, class Colour>
Mesh heightField(float size, int cells, Height height, Colour colour, float lift = 0) {
    MeshBuilder b;
    b.grid({size, size}, cells, cells);
    Mesh& m = b.mesh();
    for (auto& v : m.vertices) {
        v.position.y = height(v.position.x, v.position.z);
        if (lift != 0) v.position.y += lift;  // keeps a -0 height as it was
    }
    const float cell = size / static_cast<float>(cells);
    for (auto& v : m.vertices) {
        const glm::vec3 p = v.position;
        const float hx = height(p.x + cell, p.z) - height(p.x - cell, p.z);
        const float hz = height(p.x, p.z + cell) - height(p.x, p.z - cell);
        v.normal = glm::normalize(glm::vec3(-hx, 2 * cell, -hz));
        const glm::vec3 c = colour(p);
        v.color = packColor(c.r, c.g, c.b);
    }
    return b.build();
}

// A straight wall of sacks along X: `courses` rows, every other one shifted half a sack, each
// sack a box squashed to `squash` of its height; sacks past maxX are left out, and every third
// one (by row and place) is a shade darker.
struct SackWall {
    int courses = 3;
    float firstY = 0, rise = 0;  // centre height of the bottom course, and per course
    int perCourse = 0;
    float firstX = 0, pitch = 0, shift = 0, maxX = 0;
    glm::vec3 colour{0}, sack{0};
    float squash = 1, darker = 0.05f;
};

inline void sackWall(MeshBuilder& b, const SackWall& w) {
    for (int course = 0; course < w.courses; ++course) {
        const float y = w.firstY + w.rise * static_cast<float>(course);
        const float shift = course % 2 ? w.shift : 0.0f;
        for (int i = 0; i < w.perCourse; ++i) {
            const float x = w.firstX + w.pitch * static_cast<float>(i) + shift;
            if (x > w.maxX) continue;
            const float shade = (i + course) % 3 == 0 ? w.darker : 0.0f;
            b.color(w.colour.r - shade, w.colour.g - shade, w.colour.b - shade)
                .place({x, y, 0}, {0, 0, 0}, {1, w.squash, 1})
                .box(w.sack);
        }
    }
}

}  // namespace art::meshkit
