/*
 * Generates the built-in meshes from formulas and looks them up by type or name. Each shape
 * function appends vertices to a Builder, whose Triangle turns corners to agree with the vertex
 * normals, so shapes need correct normals but may list corners in either direction. BuildPrimitive
 * picks the shape and passes the result through Bounded for its extents. Primitive keeps one built
 * mesh per type, while BuildBox makes a new one on each call. The enum's values index both the
 * mesh table and the name table.
 */
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <array>
#include <glm/gtc/constants.hpp>
#include <initializer_list>
#include <utility>

namespace platform {
namespace {

constexpr int kSegments = 16;  // around the y axis: the low-poly look, and few triangles for software GL
// Must stay even: the capsule splits its rings at kRings / 2, which is the equator only then.
constexpr int kRings = 10;     // pole to pole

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
        // The cross product is twice the triangle's area long, so this squared limit drops areas
        // below 5e-7.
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
            // The last column repeats the first position with u = 1; sharing column 0 would
            // squeeze the whole texture backwards into the last segment.
            for (int s = 0; s <= kSegments; ++s) {
                float phi = glm::two_pi<float>() * float(s) / kSegments;
                glm::vec3 n(glm::sin(theta) * glm::cos(phi), glm::cos(theta),
                            glm::sin(theta) * glm::sin(phi));
                glm::vec3 p = n * radius + glm::vec3(0, offset, 0);
                // v runs from 0 at the bottom to 1 at the top: a capsule's top is y = 1 with
                // height 2, giving 0.5 + 1 / 2 = 1.
                Vertex(p, n, {float(s) / kSegments, 0.5f + p.y / totalHeight});
            }
        }
        const uint32_t row = kSegments + 1;
        for (uint32_t r = 0; r + 1 < rings.size(); ++r)
            for (uint32_t s = 0; s < kSegments; ++s) {
                // With 17 vertices in a row, the first quad is 0, 1, 18, 17: round the edge, as
                // Quad splits along its first and third corners. Where a ring shrinks to a pole,
                // one of the two triangles has no area and Triangle drops it.
                uint32_t a = first + r * row + s;
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }

    // The rim gets vertices of its own with the flat normal, so a cap keeps a hard edge against
    // the side it closes. The same corner order serves caps facing up and down, because Triangle
    // turns it to the normal.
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

    // u and v are the full edges from the origin corner, not unit steps, and both cell counts must
    // be at least 1, since they divide the texture coordinates.
    void Grid(glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal, int cellsU, int cellsV) {
        uint32_t first = uint32_t(mesh.positions.size());
        for (int j = 0; j <= cellsV; ++j)
            for (int i = 0; i <= cellsU; ++i) {
                glm::vec2 uv(float(i) / float(cellsU), float(j) / float(cellsV));
                Vertex(origin + u * uv.x + v * uv.y, normal, uv);
            }
        const uint32_t row = uint32_t(cellsU) + 1;
        for (uint32_t j = 0; j < uint32_t(cellsV); ++j)
            for (uint32_t i = 0; i < uint32_t(cellsU); ++i) {
                uint32_t a = first + j * row + i;
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }

    // A flat convex polygon with one normal; texture coordinates project it onto its two other axes.
    void Face(std::initializer_list<glm::vec3> corners, glm::vec3 normal) {
        normal = glm::normalize(normal);
        glm::vec3 a = glm::abs(normal);
        // The axis the normal leans along most is left out, ties going to x, then y. For the
        // wedge's slope (0, 1, -1), y is skipped and the texture follows z and x. Adding 0.5 maps
        // the unit cube's -0.5..0.5 to 0..1.
        int skip = a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
        int s = (skip + 1) % 3, t = (skip + 2) % 3;
        uint32_t first = uint32_t(mesh.positions.size());
        for (glm::vec3 c : corners)
            Vertex(c, normal, glm::clamp(glm::vec2(c[s], c[t]) + 0.5f, 0.0f, 1.0f));
        // A fan from the first corner, which covers the polygon only if it is convex and its
        // corners are listed in order round the edge.
        for (uint32_t i = 2; i < corners.size(); ++i)
            Triangle(first, first + i - 1, first + i);
    }
};

const std::array<glm::vec3, 6> kFaceNormals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                               glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};

// Index of the axis a unit axis vector lies on, whatever its sign; what is neither x nor y counts
// as z.
int Axis(glm::vec3 v) {
    glm::vec3 a = glm::abs(v);
    return a.x > 0.5f ? 0 : (a.y > 0.5f ? 1 : 2);
}

// Two unit axes across the face with normal n.
std::pair<glm::vec3, glm::vec3> FaceAxes(glm::vec3 n) {
    // u must not be parallel to n, or the cross product would be zero: y faces take x, the others
    // take y.
    glm::vec3 u = glm::abs(n.y) > 0 ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return {u, glm::cross(n, u)};
}

void Box(Builder& b, glm::ivec3 cells) {
    cells = glm::max(cells, glm::ivec3(1));
    for (glm::vec3 n : kFaceNormals) {
        auto [u, v] = FaceAxes(n);
        // Cells are looked up by the axis each edge follows. For cells (1, 1, 8) the top face has
        // u = x and v = -z, so it gets 1 by 8 cells.
        b.Grid(n * 0.5f - u * 0.5f - v * 0.5f, u, v, n, cells[Axis(u)], cells[Axis(v)]);
    }
}

void Cone(Builder& b) {
    // Radius 0.5 over height 1: the side's normal leans up by r / h.
    uint32_t first = uint32_t(b.mesh.positions.size());
    for (int s = 0; s <= kSegments; ++s) {
        float phi = glm::two_pi<float>() * float(s) / kSegments;
        glm::vec3 n = glm::normalize(glm::vec3(glm::cos(phi), 0.5f, glm::sin(phi)));
        b.Vertex({glm::cos(phi) * 0.5f, -0.5f, glm::sin(phi) * 0.5f}, n, {float(s) / kSegments, 0});
    }
    for (int s = 0; s < kSegments; ++s) {
        // One apex per facet, its normal halfway round, so the tip shades smoothly.
        float phi = glm::two_pi<float>() * (float(s) + 0.5f) / kSegments;
        glm::vec3 n = glm::normalize(glm::vec3(glm::cos(phi), 0.5f, glm::sin(phi)));
        uint32_t apex = b.Vertex({0, 0.5f, 0}, n, {(float(s) + 0.5f) / kSegments, 1});
        // The rim was added before any apex, so its vertices stay at first to first + 16.
        b.Triangle(first + uint32_t(s), first + uint32_t(s) + 1, apex);
    }
    b.Disc(-0.5f, 0.5f, {0, -1, 0});
}

void Wedge(Builder& b) {
    const float h = 0.5f;
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    b.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
    // The ramp rises 1 over a depth of 1, hence the normal (0, 1, -1), which Face normalises.
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, {0, 1, -1});
    b.Face({{h, -h, -h}, {h, -h, h}, {h, h, h}}, {1, 0, 0});
    b.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, {-1, 0, 0});
}

void Prism(Builder& b) {
    const float h = 0.5f;
    b.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
    // The side climbs 1 while moving in by 0.5; (-1, 0.5) is perpendicular to that direction (0.5,
    // 1).
    b.Face({{-h, -h, -h}, {0, h, -h}, {0, h, h}, {-h, -h, h}}, {-1, 0.5f, 0});
    b.Face({{h, -h, -h}, {0, h, -h}, {0, h, h}, {h, -h, h}}, {1, 0.5f, 0});
    b.Face({{-h, -h, h}, {h, -h, h}, {0, h, h}}, {0, 0, 1});
    b.Face({{-h, -h, -h}, {h, -h, -h}, {0, h, -h}}, {0, 0, -1});
}

void RoundedBox(Builder& b) {
    // Each face is a grid whose points are pushed onto a box of rounded edges: the inner box grown by
    // the radius. The grid is spaced so the rounded band gets even steps of angle.
    constexpr float r = 0.15f;
    constexpr int steps = 3;
    std::vector<float> at;
    // A point r * tan(angle) past the inner box, on a face r above it, is seen from the box's edge
    // at that angle. The steps are 45, 30, 15 and 0 degrees: -0.5, -0.437, -0.390 and -0.35, then
    // mirrored on the positive side.
    for (int k = 0; k <= steps; ++k)
        at.push_back(-0.5f + r - r * glm::tan(glm::quarter_pi<float>() * float(steps - k) / steps));
    for (int k = steps; k >= 0; --k)
        at.push_back(0.5f - r + r * glm::tan(glm::quarter_pi<float>() * float(steps - k) / steps));
    const glm::vec3 inner(0.5f - r);
    const uint32_t row = uint32_t(at.size());
    for (glm::vec3 n : kFaceNormals) {
        auto [u, v] = FaceAxes(n);
        uint32_t first = uint32_t(b.mesh.positions.size());
        for (float sv : at)
            for (float su : at) {
                glm::vec3 p = n * 0.5f + u * su + v * sv;
                // The nearest point of the inner box. Over the flat middle it lies straight below
                // p, so p stays where it is. At a face's border, such as (0.5, 0.5, 0), both
                // neighbouring faces get core (0.35, 0.35, 0) and the same diagonal normal, so
                // they meet without a gap or a crease.
                glm::vec3 core = glm::clamp(p, -inner, inner);
                glm::vec3 normal = glm::normalize(p - core);
                b.Vertex(core + normal * r, normal, {su + 0.5f, sv + 0.5f});
            }
        for (uint32_t j = 0; j + 1 < row; ++j)
            for (uint32_t i = 0; i + 1 < row; ++i) {
                uint32_t a = first + j * row + i;
                b.Quad(a, a + 1, a + row + 1, a + row);
            }
    }
}

void Torus(Builder& b) {
    // The two radii sum to 0.5, which gives the outer diameter of 1.
    constexpr float major = 0.35f, minor = 0.15f;
    constexpr int around = 12;  // round the tube
    uint32_t first = uint32_t(b.mesh.positions.size());
    for (int s = 0; s <= kSegments; ++s) {
        float phi = glm::two_pi<float>() * float(s) / kSegments;
        glm::vec3 centre(glm::cos(phi) * major, 0, glm::sin(phi) * major);
        for (int t = 0; t <= around; ++t) {
            float psi = glm::two_pi<float>() * float(t) / around;
            glm::vec3 n(glm::cos(psi) * glm::cos(phi), glm::sin(psi), glm::cos(psi) * glm::sin(phi));
            b.Vertex(centre + n * minor, n, {float(s) / kSegments, float(t) / around});
        }
    }
    const uint32_t row = around + 1;
    for (uint32_t s = 0; s < kSegments; ++s)
        for (uint32_t t = 0; t < around; ++t) {
            uint32_t a = first + s * row + t;
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
}

void Rock(Builder& b) {
    // An icosahedron split once, its corners pushed in and out by a fixed pattern, squeezed into the
    // unit cube and shaded flat, so every rock is the same rock.
    const float t = (1 + glm::sqrt(5.0f)) / 2;
    std::vector<glm::vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::vector<glm::uvec3> split;
    std::vector<std::pair<uint64_t, uint32_t>> middles;
    // Returns the vertex halfway along an edge, making it on first request. Two faces share each
    // edge and must get the same vertex, or the jitter below would move the two apart and open a
    // crack. The 20 faces thus become 80 over 12 + 30 = 42 vertices.
    auto middle = [&](uint32_t a, uint32_t c) {
        // The smaller index goes first, so edges 0-11 and 11-0 have the same key.
        uint64_t key = (uint64_t(std::min(a, c)) << 32) | std::max(a, c);
        for (auto& [k, i] : middles)
            if (k == key) return i;
        v.push_back((v[a] + v[c]) * 0.5f);
        middles.emplace_back(key, uint32_t(v.size() - 1));
        return uint32_t(v.size() - 1);
    };
    for (glm::uvec3 f : faces) {
        uint32_t ab = middle(f.x, f.y), bc = middle(f.y, f.z), ca = middle(f.z, f.x);
        split.insert(split.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
    }
    uint32_t seed = 0x9E3779B9u;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (glm::vec3& p : v) {
        // Unsigned arithmetic wraps by definition, so the sequence repeats exactly; the order of
        // the vertices is part of the shape.
        seed = seed * 1664525u + 1013904223u;
        // The 24 bits left fit a float exactly, so the quotient cannot round up to 1.
        float jitter = float(seed >> 8) / float(1u << 24);  // [0, 1)
        p = glm::normalize(p) * (0.85f + 0.3f * jitter) * glm::vec3(1, 0.75f, 1);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Each axis is stretched on its own so that lo lands on -0.5 and hi on 0.5.
    for (glm::vec3& p : v)
        p = (p - lo) / (hi - lo) - 0.5f;
    for (glm::uvec3 f : split) {
        glm::vec3 a = v[f.x], c = v[f.y], d = v[f.z];
        // Taken after the stretch, which changes the directions. The origin lies inside the rock,
        // so a normal pointing against the sum of the corners faces inward and is flipped.
        glm::vec3 n = glm::normalize(glm::cross(c - a, d - a));
        if (glm::dot(n, a + c + d) < 0) n = -n;
        b.Face({a, c, d}, n);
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
    // Starting from a real vertex keeps the origin out of the bounds unless the mesh reaches it;
    // an empty mesh keeps its zero bounds.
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
            Box(b, glm::ivec3(1));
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
            // Both halves include the equator ring, at y = 0.5 and y = -0.5 with level normals, so
            // Lathe joins them with a straight band.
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
            b.Grid({-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, 10, 10);
            break;
        case PrimitiveType::Quad:
            b.Grid({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1, 1);
            break;
        case PrimitiveType::Cone:
            Cone(b);
            break;
        case PrimitiveType::Wedge:
            Wedge(b);
            break;
        case PrimitiveType::Prism:
            Prism(b);
            break;
        case PrimitiveType::RoundedBox:
            RoundedBox(b);
            break;
        case PrimitiveType::Torus:
            Torus(b);
            break;
        case PrimitiveType::Rock:
            Rock(b);
            break;
    }
    return Bounded(std::move(b.mesh));
}

MeshData BuildBox(glm::ivec3 cells) {
    Builder b;
    Box(b, cells);
    return Bounded(std::move(b.mesh));
}

const MeshData& Primitive(PrimitiveType type) {
    // The first call builds the meshes of all types, whichever one it asks for; later calls just
    // index the table. The index is not checked, so type must be a real enumerator.
    static const std::array<MeshData, kPrimitiveCount> meshes = [] {
        std::array<MeshData, kPrimitiveCount> all;
        for (int i = 0; i < kPrimitiveCount; ++i)
            all[size_t(i)] = BuildPrimitive(PrimitiveType(i));
        return all;
    }();
    return meshes[size_t(type)];
}

namespace {
// In the order of PrimitiveType. A new type needs its name at the same position; too few names
// would still compile and leave null pointers at the end.
constexpr std::array<const char*, kPrimitiveCount> kNames = {
    "",     "box",   "sphere", "cylinder",   "capsule", "plane", "quad",
    "cone", "wedge", "prism",  "roundedbox", "torus",   "rock"};
}

// The match is exact, and out is written only on success: "cone" is entry 7 and gives
// PrimitiveType(7), Cone. Entry 0 is skipped so that an empty name is not taken for a primitive.
bool PrimitiveFromName(std::string_view name, PrimitiveType& out) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = PrimitiveType(i);
            return true;
        }
    return false;
}

// None gives an empty string, which PrimitiveFromName does not accept back.
const char* PrimitiveName(PrimitiveType type) {
    return kNames[size_t(type)];
}

}  // namespace platform
