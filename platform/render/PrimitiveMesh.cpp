#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 16;     // pole to pole

struct Builder {
    MeshData mesh;

    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return uint32_t(mesh.positions.size() - 1);
    }

    // Orders the corners so the face points the way its vertex normals do; slivers at poles are dropped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        auto& p = mesh.positions;
        glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, face) < 1e-12f) return;
        glm::vec3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(face, n) < 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Rings of (height offset, polar angle) swept around the y axis: spheres and capsules.
    void Lathe(const std::vector<std::pair<float, float>>& rings, float radius, float totalHeight) {
        uint32_t first = uint32_t(mesh.positions.size());
        for (size_t r = 0; r < rings.size(); ++r) {
            auto [offset, theta] = rings[r];
            for (int s = 0; s <= kSegments; ++s) {
                float phi = glm::two_pi<float>() * float(s) / kSegments;
                glm::vec3 n(glm::sin(theta) * glm::cos(phi), glm::cos(theta),
                            glm::sin(theta) * glm::sin(phi));
                glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
                Vertex(p, n, {float(s) / kSegments, 0.5f + p.y / totalHeight});
            }
        }
        const uint32_t row = kSegments + 1;
        for (uint32_t r = 0; r + 1 < rings.size(); ++r)
            for (uint32_t s = 0; s < kSegments; ++s) {
                uint32_t a = first + r * row + s;
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }

    void Disc(float y, float radius, glm::vec3 normal) {
        uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        for (int s = 0; s <= kSegments; ++s) {
            float phi = glm::two_pi<float>() * float(s) / kSegments;
            glm::vec2 c(glm::cos(phi), glm::sin(phi));
            Vertex({c.x * radius, y, c.y * radius}, normal, c * 0.5f + 0.5f);
        }
        for (uint32_t s = 0; s < kSegments; ++s)
            Triangle(centre, centre + 1 + s, centre + 2 + s);
    }

    void Grid(glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal, int cells) {
        uint32_t first = uint32_t(mesh.positions.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                glm::vec2 uv(float(i) / cells, float(j) / cells);
                Vertex(origin + u * uv.x + v * uv.y, normal, uv);
            }
        const uint32_t row = uint32_t(cells) + 1;
        for (uint32_t j = 0; j < uint32_t(cells); ++j)
            for (uint32_t i = 0; i < uint32_t(cells); ++i) {
                uint32_t a = first + j * row + i;
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }
};

void Box(Builder& b) {
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (glm::vec3 n : normals) {
        // Two axes across the face, each a unit long.
        glm::vec3 u = glm::abs(n.y) > 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        b.Grid(n * 0.5f - u * 0.5f - v * 0.5f, u, v, n, 1);
    }
}

void Cylinder(Builder& b) {
    uint32_t first = uint32_t(b.mesh.positions.size());
    for (int r = 0; r < 2; ++r) {
        float y = r == 0 ? 1.0f : -1.0f;
        for (int s = 0; s <= kSegments; ++s) {
            float phi = glm::two_pi<float>() * float(s) / kSegments;
            glm::vec3 n(glm::cos(phi), 0, glm::sin(phi));
            b.Vertex(n * 0.5f + glm::vec3(0, y, 0), n, {float(s) / kSegments, r == 0 ? 1.0f : 0.0f});
        }
    }
    const uint32_t row = kSegments + 1;
    for (uint32_t s = 0; s < kSegments; ++s)
        b.Quad(first + s, first + s + 1, first + row + s + 1, first + row + s);
    b.Disc(1, 0.5f, {0, 1, 0});
    b.Disc(-1, 0.5f, {0, -1, 0});
}

MeshData Bounded(MeshData mesh) {
    if (mesh.positions.empty()) return mesh;
    mesh.boundsMin = mesh.boundsMax = mesh.positions[0];
    for (auto& p : mesh.positions) {
        mesh.boundsMin = glm::min(mesh.boundsMin, p);
        mesh.boundsMax = glm::max(mesh.boundsMax, p);
    }
    return mesh;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
        case PrimitiveType::None:
            break;
        case PrimitiveType::Box:
            Box(b);
            break;
        case PrimitiveType::Sphere: {
            std::vector<std::pair<float, float>> rings;
            for (int r = 0; r <= kRings; ++r)
                rings.emplace_back(0.0f, glm::pi<float>() * float(r) / kRings);
            b.Lathe(rings, 0.5f, 1);
            break;
        }
        case PrimitiveType::Capsule: {
            // Two half spheres 1 apart; the band between them is the straight side.
            std::vector<std::pair<float, float>> rings;
            for (int r = 0; r <= kRings / 2; ++r)
                rings.emplace_back(0.5f, glm::pi<float>() * float(r) / kRings);
            for (int r = kRings / 2; r <= kRings; ++r)
                rings.emplace_back(-0.5f, glm::pi<float>() * float(r) / kRings);
            b.Lathe(rings, 0.5f, 2);
            break;
        }
        case PrimitiveType::Cylinder:
            Cylinder(b);
            break;
        case PrimitiveType::Plane:
            b.Grid({-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, 10);
            break;
        case PrimitiveType::Quad:
            b.Grid({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1);
            break;
    }
    return Bounded(std::move(b.mesh));
}

const MeshData& Primitive(PrimitiveType type) {
    static const std::array<MeshData, 7> meshes = [] {
        std::array<MeshData, 7> all;
        for (int i = 0; i < 7; ++i)
            all[size_t(i)] = BuildPrimitive(PrimitiveType(i));
        return all;
    }();
    return meshes[size_t(type)];
}

namespace {
constexpr std::array<const char*, 7> kNames = {"", "box", "sphere", "cylinder", "capsule", "plane", "quad"};
}

bool PrimitiveFromName(std::string_view name, PrimitiveType& out) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = PrimitiveType(i);
            return true;
        }
    return false;
}

const char* PrimitiveName(PrimitiveType type) {
    return kNames[size_t(type)];
}

}  // namespace platform
