/*
 * Builds triangle meshes from solids and measures their bounds. The solids turn their shape into
 * points in their own space and pass them through addVertex, which applies the builder's current
 * placement, colour and weights and returns the index the triangles are then written with. Round
 * solids first describe a bottom-to-top profile that revolve sweeps about Y. Placement, colour and
 * weights affect only what is added after they are set, so they must come before the solid they
 * are meant for. Parts pile up in one mesh until build() measures it, hands it over and leaves the
 * builder empty.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adding 0.5 before the cast rounds to nearest instead of down: 0.5 gives 127.5 + 0.5 = 128. The
// clamp keeps out-of-range input from overflowing the byte.
std::uint8_t unit8(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A point of a profile revolved about Y: radius, height and the 2D outward normal.
struct ProfilePoint {
    float radius, y;
    float nr, ny;
};

}  // namespace

// Orange (1, 0.5, 0) with alpha 1 packs to 0xff0080ff: red in the low byte, alpha in the high one.
std::uint32_t packColor(float r, float g, float b, float a) {
    return static_cast<std::uint32_t>(unit8(r)) | static_cast<std::uint32_t>(unit8(g)) << 8 |
           static_cast<std::uint32_t>(unit8(b)) << 16 | static_cast<std::uint32_t>(unit8(a)) << 24;
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = boundsCenter = glm::vec3(0);
        boundsRadius = 0;
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    boundsMin = boundsMax = vertices.front().position;
    for (auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
    // The sphere is centred on the box and reaches the farthest vertex. It encloses the mesh but
    // is not always the smallest sphere that would. Squared lengths are compared so that one
    // square root is enough.
    boundsCenter = (boundsMin + boundsMax) * 0.5f;
    float r2 = 0;
    for (auto& v : vertices) {
        glm::vec3 d = v.position - boundsCenter;
        r2 = std::max(r2, glm::dot(d, d));
    }
    boundsRadius = std::sqrt(r2);
}

// Replaces the whole placement rather than adding to the last one: a call that leaves out rotation
// or scale sets them back to none. Vertices already added stay where they are.
MeshBuilder& MeshBuilder::place(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
    place_.position = position;
    place_.rotation = glm::quat(glm::radians(eulerDegrees));
    place_.scale = scale;
    return *this;
}

// Scale acts first, along the solid's own axes, then rotation, then the move. No scale component
// may be zero, because the normal is divided by it. The returned index counts from the start of
// the whole mesh, so callers can use it directly in triangles.
std::uint32_t MeshBuilder::addVertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    Vertex v;
    v.position = place_.position + place_.rotation * (p * place_.scale);
    // Normals take the inverse scale so that squashed solids still shade correctly.
    v.normal = glm::normalize(place_.rotation * (n / place_.scale));
    v.uv = uv;
    v.color = color_;
    v.weights = weights_;
    mesh_.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

MeshBuilder& MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The cross product of two edges points to the side from which a, b, c run counter-clockwise.
    // A triangle without area gives a zero vector, which cannot be normalised, so it takes the up
    // direction instead. The three vertices are not shared with neighbours, which keeps the
    // shading flat.
    glm::vec3 n = glm::cross(b - a, c - a);
    n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
    auto i0 = addVertex(a, n, {0, 0});
    auto i1 = addVertex(b, n, {1, 0});
    auto i2 = addVertex(c, n, {1, 1});
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2});
    return *this;
}

MeshBuilder& MeshBuilder::box(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: outward normal n and in-face axes u, v with u x v = n, so that the corners
    // -u-v, +u-v, +u+v, -u+v wind counter-clockwise seen from outside.
    struct Face {
        glm::vec3 n, u, v;
    };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (auto& f : faces) {
        // Multiplying by h picks the half extent along each axis and keeps the sign. For size (2,
        // 4, 6) the +X face has c = (1, 0, 0), u = (0, 0, -3) and v = (0, 2, 0), so its first
        // corner is (1, -2, 3). Faces share no vertices, as their normals differ.
        glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        auto i0 = addVertex(c - u - v, f.n, {0, 0});
        auto i1 = addVertex(c + u - v, f.n, {1, 0});
        auto i2 = addVertex(c + u + v, f.n, {1, 1});
        auto i3 = addVertex(c - u + v, f.n, {0, 1});
        mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
    }
    return *this;
}

namespace {

// Revolves a bottom-to-top profile about Y with `sides` segments (seam vertices doubled for
// texture coordinates). Points of radius 0 are poles: their degenerate triangles are dropped.
void revolve(MeshBuilder& b, const std::vector<ProfilePoint>& profile, int sides,
             std::uint32_t (*add)(MeshBuilder&, glm::vec3, glm::vec3, glm::vec2)) {
    // The profile needs at least two points, since the v coordinate divides by their number less
    // one. The vertices come in through a function pointer because addVertex is private: the
    // member functions that call this pass a lambda that may reach it.
    sides = std::max(sides, 3);
    std::vector<std::vector<std::uint32_t>> rings;
    for (size_t k = 0; k < profile.size(); ++k) {
        const auto& p = profile[k];
        std::vector<std::uint32_t> ring;
        // A cone's tip also has radius 0, but its normal leans outwards, so it fails this test and
        // gets a full ring of vertices at one point, each with the normal of its own direction.
        if (p.radius <= 0 && p.nr == 0) {
            // A pole with a straight-up normal is one vertex shared by its whole fan: fewer
            // vertices to shade (its texture coordinate is the seam's middle).
            auto v = add(b, {0, p.y, 0}, {0, p.ny, 0},
                         {0.5f, static_cast<float>(k) / static_cast<float>(profile.size() - 1)});
            // Repeating the one index sides + 1 times lets the triangle loop read a pole like any
            // other ring.
            ring.assign(static_cast<size_t>(sides) + 1, v);
            rings.push_back(std::move(ring));
            continue;
        }
        // The last step, i == sides, returns to the angle of the first but has u = 1 instead of 0.
        // Without it the final segment would run the texture backwards from near 1 to 0.
        for (int i = 0; i <= sides; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
            float c = std::cos(a), s = std::sin(a);
            glm::vec3 n(p.nr * c, p.ny, p.nr * s);
            ring.push_back(add(b, {p.radius * c, p.y, p.radius * s}, n,
                               {static_cast<float>(i) / static_cast<float>(sides),
                                static_cast<float>(k) / static_cast<float>(profile.size() - 1)}));
        }
        rings.push_back(std::move(ring));
    }
    auto& idx = b.mesh().indices;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        // Only the radius counts here, so a cone's tip is treated as a pole too and gets one
        // triangle a side. Two poles in a row enclose no surface.
        const bool bottomPole = profile[k].radius <= 0, topPole = profile[k + 1].radius <= 0;
        if (bottomPole && topPole) continue;
        for (int i = 0; i < sides; ++i) {
            auto b0 = rings[k][static_cast<size_t>(i)], b1 = rings[k][static_cast<size_t>(i) + 1];
            auto t0 = rings[k + 1][static_cast<size_t>(i)],
                 t1 = rings[k + 1][static_cast<size_t>(i) + 1];
            // A full band has two triangles a side, (b0, t0, t1) and (b0, t1, b1),
            // counter-clockwise from outside as the angle runs from +X to +Z. At a bottom pole b0
            // and b1 coincide, leaving the first; at a top pole t0 and t1 do, leaving (b0, t0,
            // b1). A sphere of 8 sides and 4 rings thus has 8 + 16 + 16 + 8 = 48 triangles.
            if (!topPole) idx.insert(idx.end(), {b0, t0, t1});
            if (!bottomPole)
                idx.insert(idx.end(), topPole ? std::initializer_list<std::uint32_t>{b0, t0, b1}
                                              : std::initializer_list<std::uint32_t>{b0, t1, b1});
        }
    }
}

}  // namespace

MeshBuilder& MeshBuilder::cylinder(float radiusBottom, float radiusTop, float height, int sides,
                                   bool caps) {
    const float h = height * 0.5f;
    // Perpendicular to the slanted side, whose direction is (radiusTop - radiusBottom, height). A
    // cone of radius 1 and height 1 gives (0.707, 0.707), and equal radii give (1, 0). Height and
    // the difference of radii must not both be zero.
    glm::vec2 n = glm::normalize(glm::vec2(height, radiusBottom - radiusTop));  // (radial, up)
    auto add = [](MeshBuilder& mb, glm::vec3 p, glm::vec3 nn, glm::vec2 uv) {
        return mb.addVertex(p, nn, uv);
    };
    revolve(*this, {{radiusBottom, -h, n.x, n.y}, {radiusTop, h, n.x, n.y}}, sides, add);
    if (caps) {
        // revolve raised only its own copy of sides, so the same minimum is applied here to make
        // the cap's rim meet the wall.
        sides = std::max(sides, 3);
        auto cap = [&](float y, float r, float ny) {
            if (r <= 0) return;
            // Caps have their own vertices, with normals straight up or down, so the rim stays a
            // sharp edge. The texture is laid flat across the disc and has no seam, which is why
            // the ring can close with a modulo.
            auto c = addVertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
            std::vector<std::uint32_t> ring;
            for (int i = 0; i < sides; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
                ring.push_back(addVertex({r * std::cos(a), y, r * std::sin(a)}, {0, ny, 0},
                                         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
            }
            for (int i = 0; i < sides; ++i) {
                auto v0 = ring[static_cast<size_t>(i)],
                     v1 = ring[static_cast<size_t>((i + 1) % sides)];
                // Angles run from +X to +Z, which is clockwise seen from above, so the top cap
                // swaps the two rim vertices to face up.
                if (ny > 0)
                    mesh_.indices.insert(mesh_.indices.end(), {c, v1, v0});
                else
                    mesh_.indices.insert(mesh_.indices.end(), {c, v0, v1});
            }
        };
        cap(-h, radiusBottom, -1);
        cap(h, radiusTop, 1);
    }
    return *this;
}

MeshBuilder& MeshBuilder::sphere(float radius, int sides, int rings) {
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        float phi =
            kPi * (1.0f - static_cast<float>(k) / static_cast<float>(rings));  // bottom pole first
        float s = std::sin(phi), c = std::cos(phi);
        // In floating point sin(pi) is not exactly 0, so the poles get exact values; otherwise
        // revolve would not recognise them. With 4 rings phi runs 180, 135, 90, 45, 0 degrees.
        const bool pole = k == 0 || k == rings;
        profile.push_back({pole ? 0.0f : radius * s, radius * c, pole ? 0.0f : s,
                           pole ? (k == 0 ? -1.0f : 1.0f) : c});
    }
    auto add = [](MeshBuilder& mb, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        return mb.addVertex(p, n, uv);
    };
    revolve(*this, profile, sides, add);
    return *this;
}

MeshBuilder& MeshBuilder::capsule(float radius, float height, int sides, int capRings) {
    capRings = std::max(capRings, 1);
    // Radius 0.5 and height 2 give half = 0.5, so the caps end at -1 and 1. A height below twice
    // the radius gives 0: the result is a sphere of that radius, taller than the height asked for.
    const float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= capRings; ++k) {  // bottom cap, pole to equator
        float phi = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(capRings);
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back({k == 0 ? 0.0f : radius * s, -half - radius * c, k == 0 ? 0.0f : s,
                           k == 0 ? -1.0f : -c});
    }
    // The equator appears twice, once at -half and once at +half, and the band between the two
    // rings is the straight wall.
    for (int k = capRings; k >= 0; --k) {  // top cap, equator to pole
        float phi = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(capRings);
        float s = std::sin(phi), c = std::cos(phi);
        profile.push_back(
            {k == 0 ? 0.0f : radius * s, half + radius * c, k == 0 ? 0.0f : s, k == 0 ? 1.0f : c});
    }
    auto add = [](MeshBuilder& mb, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        return mb.addVertex(p, n, uv);
    };
    revolve(*this, profile, sides, add);
    return *this;
}

MeshBuilder& MeshBuilder::grid(glm::vec2 size, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    // Taken before any vertex is added, so that the grid's indices are right when the mesh already
    // holds other parts.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cellsX);
            float v = static_cast<float>(z) / static_cast<float>(cellsZ);
            addVertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, {0, 1, 0}, {u, 1 - v});
        }
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // Vertices lie row by row along X. With cellsX = 2 a row has 3, so on an empty mesh
            // the cell x = 1, z = 0 has i = 1 and the triangles 1, 4, 5 and 1, 5, 2.
            std::uint32_t i =
                base + static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            // Seen from above, +X right and +Z towards the viewer: i, i+row, i+row+1 is
            // counter-clockwise.
            mesh_.indices.insert(mesh_.indices.end(),
                                 {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    return *this;
}

// The copied vertices keep their own colour and weights; only the builder's placement is applied.
// The texture and layer settings of m are not taken over. m must not be this builder's own mesh,
// because the vector being read would grow during the loop.
MeshBuilder& MeshBuilder::append(const Mesh& m) {
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (auto v : m.vertices) {
        v.position = place_.position + place_.rotation * (v.position * place_.scale);
        v.normal = glm::normalize(place_.rotation * (v.normal / place_.scale));
        mesh_.vertices.push_back(v);
    }
    for (auto i : m.indices) mesh_.indices.push_back(base + i);
    return *this;
}

Mesh MeshBuilder::build() {
    mesh_.computeBounds();
    Mesh out = std::move(mesh_);
    // A moved-from mesh has no guaranteed contents, so a new one is put in its place. Placement
    // and weights return to their defaults, while the colour set last stays in force for the next
    // mesh.
    mesh_ = Mesh{};
    place_ = Place{};
    weights_ = 0;
    return out;
}

Mesh makeBox(glm::vec3 size) {
    return MeshBuilder().box(size).build();
}
Mesh makeSphere(float radius, int sides, int rings) {
    return MeshBuilder().sphere(radius, sides, rings).build();
}
Mesh makeCylinder(float radiusBottom, float radiusTop, float height, int sides) {
    return MeshBuilder().cylinder(radiusBottom, radiusTop, height, sides).build();
}
// The top radius of 0 makes the cap code skip the top, so a cone is closed by its base alone.
Mesh makeCone(float radius, float height, int sides) {
    return MeshBuilder().cylinder(radius, 0, height, sides).build();
}
Mesh makeCapsule(float radius, float height, int sides, int capRings) {
    return MeshBuilder().capsule(radius, height, sides, capRings).build();
}
Mesh makePlane(glm::vec2 size, int cells) {
    return MeshBuilder().grid(size, cells, cells).build();
}
Mesh makeQuad(glm::vec2 size) {
    MeshBuilder b;
    // The quarter turn about X takes the grid's -Z edge, where the texture's v is 1, to the top of
    // the quad.
    b.place({0, 0, 0}, {90, 0, 0});  // the XZ grid turned up to face +Z
    return b.grid(size, 1, 1).build();
}

}  // namespace platform
