/*
 * Checks the geometry of the stock meshes and how a library treats a name that is used twice.
 * Solid shapes are walked triangle by triangle for winding, normals and bounds, and flat ones are
 * compared with the direction they should face. A default MeshLibrary comes with these shapes,
 * while MeshLibrary(false) starts empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshLibrary.h"

namespace platform {
namespace {

struct Closed {
    const char* name;
    glm::vec3 min, max;
};

// Every stock primitive that encloses a volume: faces wind outwards (what back-face culling
// keeps) and the vertex normals agree with the faces.
class ClosedPrimitive : public ::testing::TestWithParam<Closed> {};

TEST_P(ClosedPrimitive, WindsOutwardsWithMatchingNormalsAndBounds) {
    MeshLibrary lib;
    const Closed& c = GetParam();
    const Mesh* m = lib.find(c.name);
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->triangleCount(), 0u);
    // This point lies inside each shape, and all of them are convex, so an outward face always
    // points away from it. A concave mesh could fail this test with correct winding.
    const glm::vec3 center = (c.min + c.max) * 0.5f;
    for (size_t t = 0; t < m->triangleCount(); ++t) {
        glm::vec3 a = m->triangleVertex(t, 0), b = m->triangleVertex(t, 1),
                  d = m->triangleVertex(t, 2);
        // The cross product points to the side from which a, b, d run counter-clockwise, and its
        // length is twice the triangle's area.
        glm::vec3 n = glm::cross(b - a, d - a);
        ASSERT_GT(glm::length(n), 1e-9f) << c.name << " triangle " << t << " is degenerate";
        glm::vec3 centroid = (a + b + d) / 3.0f;
        // On the cube's +X side, for example, n points along +X and the centroid lies 0.5 from the
        // center that way, so the product is positive.
        EXPECT_GT(glm::dot(n, centroid - center), 0)
            << c.name << " triangle " << t << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = m->vertices[m->indices[t * 3 + static_cast<size_t>(k)]];
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // Only an angle below 90 degrees is asked for, since smooth normals on a curved
            // surface differ from those of its flat triangles.
            EXPECT_GT(glm::dot(v.normal, glm::normalize(n)), 0.0f) << c.name << " triangle " << t;
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m->boundsMin[i], c.min[i], 1e-4f) << c.name;
        EXPECT_NEAR(m->boundsMax[i], c.max[i], 1e-4f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stock, ClosedPrimitive,
                         ::testing::Values(Closed{"cube", glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           Closed{"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           Closed{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           Closed{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           Closed{
                                               "cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, FlatPrimitivesFaceTheirSide) {
    MeshLibrary lib;
    struct Case {
        const char* name;
        glm::vec3 facing;
    };
    // A flat shape has no inside to point away from, so each case brings its own direction.
    for (Case c : {Case{"plane", {0, 1, 0}}, Case{"quad", {0, 0, 1}}}) {
        const Mesh* m = lib.find(c.name);
        ASSERT_NE(m, nullptr);
        for (size_t t = 0; t < m->triangleCount(); ++t) {
            glm::vec3 a = m->triangleVertex(t, 0), b = m->triangleVertex(t, 1),
                      d = m->triangleVertex(t, 2);
            EXPECT_GT(glm::dot(glm::cross(b - a, d - a), c.facing), 0) << c.name;
        }
        EXPECT_NEAR(m->boundsMax.x - m->boundsMin.x, 1.0f, 1e-5f) << c.name;
    }
}

TEST(MeshLibrary, ReplacingANameGivesANewIdAndKeepsTheOldMesh) {
    MeshLibrary lib(false);
    EXPECT_EQ(lib.count(), 0);
    const int a = lib.add("thing", makeBox({1, 1, 1}));
    // Held across the second add() to show that replacing a name does not free or alter the
    // earlier mesh.
    const Mesh* first = lib.find("thing");
    const auto gen = lib.generation();
    const int b = lib.add("thing", makeBox({2, 2, 2}));
    EXPECT_NE(a, b);
    EXPECT_GT(lib.generation(), gen);
    EXPECT_EQ(lib.idOf("thing"), b);
    // makeBox() takes full edge lengths, so the box of 2 reaches 1.0 and the box of 1 reaches 0.5,
    // which tells the two meshes apart.
    EXPECT_NEAR(lib.find("thing")->boundsMax.x, 1.0f, 1e-5f);
    EXPECT_NEAR(first->boundsMax.x, 0.5f, 1e-5f);  // still valid
    EXPECT_EQ(lib.find("nothing"), nullptr);
    EXPECT_EQ(lib.idOf("nothing"), -1);
    EXPECT_EQ(lib.names(), std::vector<std::string>{"thing"});
}

}  // namespace
}  // namespace platform
