#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <map>

#include "platform/render/PrimitiveMesh.h"

using namespace platform;

namespace {

struct Shape {
    PrimitiveType type;
    glm::vec3 min, max;
    float area;       // of the surface, to catch missing or doubled faces
    float areaSlack;  // relative; curved shapes are approximated by facets
    bool closed;      // watertight, and outward normals point away from the centre
    glm::vec3 centre{0};
};

// Each edge of a closed surface borders exactly two triangles once coincident corners are merged;
// a missing, doubled or misplaced face leaves edges with one or three.
int OpenEdges(const MeshData& m) {
    std::vector<glm::vec3> corners;
    auto weld = [&](glm::vec3 p) {
        for (size_t i = 0; i < corners.size(); ++i)
            if (glm::distance(corners[i], p) < 1e-4f) return uint32_t(i);
        corners.push_back(p);
        return uint32_t(corners.size() - 1);
    };
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        uint32_t w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = weld(m.positions[m.indices[t + size_t(k)]]);
        for (int k = 0; k < 3; ++k)
            ++edges[std::minmax(w[k], w[(k + 1) % 3])];
    }
    int open = 0;
    for (auto& [edge, count] : edges)
        if (count != 2) ++open;
    return open;
}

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
            EXPECT_GT(glm::dot(m.normals[i], m.positions[i] - s.centre), 0) << "vertex " << i;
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
    if (s.closed) {
        EXPECT_EQ(OpenEdges(m), 0);
    }
}

constexpr float kPi = glm::pi<float>();
constexpr glm::vec3 kLo{-0.5f}, kHi{0.5f};

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(
        Shape{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 6, 1e-5f, true},
        // A low-poly sphere's faces are chords of the surface: a little less area.
        Shape{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, kPi, 0.04f, true},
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
        Shape{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 1, 1e-5f, false},
        // Base disc plus the side, pi * r * slant.
        Shape{PrimitiveType::Cone,
              kLo,
              kHi,
              kPi * 0.25f + kPi * 0.5f * std::sqrt(1.25f),
              0.02f,
              true,
              {0, -0.25f, 0}},
        // Bottom, back, the slope and two half squares; the centroid sits low and back.
        Shape{PrimitiveType::Wedge, kLo, kHi, 3 + std::sqrt(2.0f), 1e-5f, true, {0, -1 / 6.0f, 1 / 6.0f}},
        Shape{PrimitiveType::Prism, kLo, kHi, 2 + 2 * std::sqrt(1.25f), 1e-5f, true, {0, -1 / 6.0f, 0}},
        // Six flat faces of 0.7, twelve quarter cylinders of r 0.15 and a sphere's worth of corners.
        Shape{PrimitiveType::RoundedBox, kLo, kHi,
              6 * 0.49f + 12 * (kPi * 0.15f / 2) * 0.7f + 4 * kPi * 0.0225f, 0.01f, true},
        // 4 pi^2 R r for a tube of radius 0.15 round a circle of 0.35.
        Shape{PrimitiveType::Torus,
              {-0.5f, -0.15f, -0.5f},
              {0.5f, 0.15f, 0.5f},
              4 * kPi* kPi * 0.35f * 0.15f,
              0.03f,
              false},
        // A lump of about a unit sphere's surface, give or take its dents and bumps.
        Shape{PrimitiveType::Rock, kLo, kHi, kPi, 0.15f, true}),
    [](const auto& info) { return std::string(PrimitiveName(info.param.type)); });

TEST(Primitives, FlatOnesFaceTheirDocumentedWay) {
    for (auto n : Primitive(PrimitiveType::Plane).normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));
    for (auto n : Primitive(PrimitiveType::Quad).normals)
        EXPECT_EQ(n, glm::vec3(0, 0, -1)) << "a quad faces a camera looking along +z";
}

TEST(Primitives, TorusNormalsPointAwayFromTheTube) {
    const MeshData& m = Primitive(PrimitiveType::Torus);
    EXPECT_EQ(OpenEdges(m), 0);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        glm::vec3 p = m.positions[i];
        glm::vec3 core = glm::normalize(glm::vec3(p.x, 0, p.z)) * 0.35f;
        EXPECT_NEAR(glm::distance(p, core), 0.15f, 1e-5f);
        EXPECT_NEAR(glm::dot(m.normals[i], glm::normalize(p - core)), 1, 1e-5f) << "vertex " << i;
    }
}

TEST(Primitives, RockIsFacetedAndTheSameEveryTime) {
    const MeshData& m = Primitive(PrimitiveType::Rock);
    // Flat shading: the three corners of each triangle share the face's normal.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        EXPECT_EQ(m.normals[m.indices[t]], m.normals[m.indices[t + 1]]);
        EXPECT_EQ(m.normals[m.indices[t]], m.normals[m.indices[t + 2]]);
    }
    MeshData again = BuildPrimitive(PrimitiveType::Rock);
    EXPECT_EQ(again.positions, m.positions);
}

TEST(Primitives, CutBoxKeepsTheBoxShape) {
    const MeshData& plain = Primitive(PrimitiveType::Box);
    EXPECT_EQ(BuildBox(glm::ivec3(1)).positions, plain.positions);
    EXPECT_EQ(BuildBox(glm::ivec3(0, -3, 1)).positions, plain.positions) << "fewer than one cell is one";

    MeshData cut = BuildBox({1, 2, 16});
    EXPECT_EQ(cut.boundsMin, plain.boundsMin);
    EXPECT_EQ(cut.boundsMax, plain.boundsMax);
    // Faces across z have 2 x 16 or 1 x 16 cells, the ends 1 x 2: two triangles a cell.
    EXPECT_EQ(cut.indices.size(), size_t(3 * 2 * (2 * 32 + 2 * 16 + 2 * 2)));
    float area = 0;
    for (size_t t = 0; t < cut.indices.size(); t += 3) {
        glm::vec3 a = cut.positions[cut.indices[t]], b = cut.positions[cut.indices[t + 1]],
                  c = cut.positions[cut.indices[t + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        area += glm::length(face) / 2;
        EXPECT_GT(glm::dot(face, cut.normals[cut.indices[t]]), 0);
        EXPECT_GT(glm::dot(cut.normals[cut.indices[t]], a), 0) << "normals face out";
    }
    EXPECT_NEAR(area, 6, 1e-4f);
    EXPECT_EQ(OpenEdges(cut), 0);
}

TEST(Primitives, NamesMapBothWays) {
    for (int i = 1; i < kPrimitiveCount; ++i) {
        auto type = PrimitiveType(i);
        PrimitiveType back = PrimitiveType::None;
        EXPECT_TRUE(PrimitiveFromName(PrimitiveName(type), back));
        EXPECT_EQ(back, type);
    }
    PrimitiveType none = PrimitiveType::Box;
    EXPECT_FALSE(PrimitiveFromName("Runner/Body", none));
    EXPECT_TRUE(Primitive(PrimitiveType::None).positions.empty());
}

}  // namespace
