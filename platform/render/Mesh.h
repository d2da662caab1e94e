#pragma once
// Triangle meshes on the CPU: what the renderer uploads and what physics reads for mesh
// colliders. Sizes are metres; Y is up; triangles wind counter-clockwise seen from outside.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
    std::uint32_t color =
        0xffffffffu;  // RGBA8 (R in the low byte), multiplied by the material colour
    // Layered meshes: how much of each of the texture's four surfaces (RGBA8, R in the low
    // byte) shows here; other meshes ignore it.
    std::uint32_t weights = 0;
};

// Packs a 0..1 colour into Vertex::color.
std::uint32_t packColor(float r, float g, float b, float a = 1.0f);

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // Bounds, in the mesh's own space; call computeBounds() after editing vertices.
    glm::vec3 boundsMin{0}, boundsMax{0};
    glm::vec3 boundsCenter{0};
    float boundsRadius = 0;
    // Drawn with this texture when its renderer names none. Layered: the texture's four
    // channels are grey surface grains that the vertices' weights blend, laid over the world
    // every layerTile metres (see LayeredShader.h); otherwise it is an ordinary texture.
    std::string texture;
    bool layered = false;
    float layerTile = 2;
    // Layered: read the grains' nearest texel instead of blending four. On a software
    // rasteriser that is a third of the ground's cost; for large surfaces seen from afar,
    // where a texel seldom covers more than a few pixels.
    bool layerNearest = false;

    size_t triangleCount() const { return indices.size() / 3; }
    glm::vec3 triangleVertex(size_t triangle, int corner) const {
        return vertices[indices[triangle * 3 + static_cast<size_t>(corner)]].position;
    }
    void computeBounds();
};

// Builds meshes out of simple solids. Each add* takes a placement (position, rotation,
// scale of the solid) and a vertex colour, so a low-poly model is a short list of parts.
class MeshBuilder {
  public:
    struct Place {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
    };

    MeshBuilder& color(float r, float g, float b) {
        color_ = packColor(r, g, b);
        return *this;
    }
    // The surface weights of the vertices that follow (Vertex::weights).
    MeshBuilder& weights(std::uint32_t w) {
        weights_ = w;
        return *this;
    }
    MeshBuilder& place(glm::vec3 position, glm::vec3 eulerDegrees = {0, 0, 0},
                       glm::vec3 scale = {1, 1, 1});

    // A box of the given size, centred at the placement.
    MeshBuilder& box(glm::vec3 size);
    // A cylinder along Y centred at the placement; radii may differ (a frustum), 0 gives a cone.
    MeshBuilder& cylinder(float radiusBottom, float radiusTop, float height, int sides,
                          bool caps = true);
    MeshBuilder& sphere(float radius, int sides, int rings);
    // A capsule along Y: total height includes both caps.
    MeshBuilder& capsule(float radius, float height, int sides, int capRings);
    // A flat rectangle in XZ facing +Y, size x by z, divided into cells.
    MeshBuilder& grid(glm::vec2 size, int cellsX, int cellsZ);
    // Raw triangle with a flat normal, in placement space.
    MeshBuilder& triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    MeshBuilder& append(const Mesh& m);

    Mesh& mesh() { return mesh_; }
    Mesh build();  // computes bounds and hands the mesh over

  private:
    std::uint32_t addVertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv);
    void ring(float y, float radius, int sides, float v, glm::vec3 normalTilt,
              std::vector<std::uint32_t>& out, float normalY);

    Mesh mesh_;
    Place place_;
    std::uint32_t color_ = 0xffffffffu;
    std::uint32_t weights_ = 0;
};

// Primitives with explicit sizes. The library's stock primitives use unit sizes.
Mesh makeBox(glm::vec3 size = {1, 1, 1});
Mesh makeSphere(float radius, int sides, int rings);
Mesh makeCylinder(float radiusBottom, float radiusTop, float height, int sides);
Mesh makeCone(float radius, float height, int sides);
Mesh makeCapsule(float radius, float height, int sides, int capRings);
Mesh makePlane(glm::vec2 size = {1, 1}, int cells = 1);  // XZ, facing +Y
Mesh makeQuad(glm::vec2 size = {1, 1});                  // XY, facing +Z

}  // namespace platform
