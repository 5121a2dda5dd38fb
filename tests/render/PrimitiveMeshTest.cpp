#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/render/PrimitiveMesh.h"

using namespace platform;

namespace {

struct Shape {
    PrimitiveType type;
    glm::vec3 min, max;
    float area;       // of the surface, to catch missing or doubled faces
    float areaSlack;  // relative; curved shapes are approximated by facets
    bool closed;      // outward normals point away from the centre
};

class Primitives : public ::testing::TestWithParam<Shape> {};

TEST_P(Primitives, HaveConsistentGeometry) {
    const Shape& s = GetParam();
    const MeshData& m = Primitive(s.type);
    SCOPED_TRACE(PrimitiveName(s.type));
    ASSERT_GT(m.positions.size(), 3u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);

    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.boundsMin[k], s.min[k], 1e-5f);
        EXPECT_NEAR(m.boundsMax[k], s.max[k], 1e-5f);
    }
    for (size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1, 1e-5f);
        if (s.closed) {
            EXPECT_GT(glm::dot(m.normals[i], m.positions[i]), 0) << "vertex " << i;
        }
        EXPECT_GE(m.uvs[i].x, 0);
        EXPECT_LE(m.uvs[i].x, 1);
    }
    float area = 0;
    int facingWrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        ASSERT_LT(std::max({a, b, c}), m.positions.size());
        glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        area += glm::length(face) / 2;
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++facingWrong;
    }
    EXPECT_EQ(facingWrong, 0) << "every triangle winds toward its normals";
    EXPECT_NEAR(area, s.area, s.area * s.areaSlack);
}

constexpr float kPi = glm::pi<float>();

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(
        Shape{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 6, 1e-5f, true},
        Shape{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi, 0.02f, true},
        // Side 2 * pi * r * h plus two caps.
        Shape{PrimitiveType::Cylinder,
              {-0.5f, -1, -0.5f},
              {0.5f, 1, 0.5f},
              2 * kPi * 0.5f * 2 + 2 * kPi * 0.25f,
              0.02f,
              true},
        // A sphere of diameter 1 plus a side of height 1.
        Shape{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, kPi + kPi, 0.02f, true},
        Shape{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, 100, 1e-5f, false},
        Shape{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 1, 1e-5f, false}),
    [](const auto& info) { return std::string(PrimitiveName(info.param.type)); });

TEST(Primitives, FlatOnesFaceTheirDocumentedWay) {
    for (auto n : Primitive(PrimitiveType::Plane).normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (auto n : Primitive(PrimitiveType::Quad).normals)
        EXPECT_EQ(n, glm::vec3(0, 0, -1)) << "a quad faces a camera looking along +z";
}

TEST(Primitives, NamesMapBothWays) {
    for (auto type : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                      PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad}) {
        PrimitiveType back = PrimitiveType::None;
        EXPECT_TRUE(PrimitiveFromName(PrimitiveName(type), back));
        EXPECT_EQ(back, type);
    }
    PrimitiveType none = PrimitiveType::Box;
    EXPECT_FALSE(PrimitiveFromName("Runner/Body", none));
    EXPECT_TRUE(Primitive(PrimitiveType::None).positions.empty());
}

}  // namespace
