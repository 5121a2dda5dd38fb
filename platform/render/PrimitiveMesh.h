// Built-in meshes the front end uploads once: positions, normals, texture coordinates and triangle
// indices, in unit sizes (box 1x1x1, sphere diameter 1, cylinder and capsule height 2 and diameter 1,
// plane 10x10 on xz facing +y, quad 1x1 on xy facing -z), centred on the origin. The shapes the props
// are built from fill the unit cube: cone (base diameter 1 at the bottom, apex on top), wedge (a ramp
// rising toward +z), prism (a gable along z, ridge on top), rounded box (edges rounded by 0.15),
// torus (lying flat, outer diameter 1, tube 0.3) and rock (a faceted lump, flat shaded).
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface. In this left-handed
// frame that is clockwise as seen from outside, so the front end sets clockwise front faces.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace platform {

enum class PrimitiveType {
    None = 0,
    Box,
    Sphere,
    Cylinder,
    Capsule,
    Plane,
    Quad,
    Cone,
    Wedge,
    Prism,
    RoundedBox,
    Torus,
    Rock
};
inline constexpr int kPrimitiveCount = int(PrimitiveType::Rock) + 1;

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};
};

MeshData BuildPrimitive(PrimitiveType type);
// Built on first use and shared; None reads as an empty mesh.
const MeshData& Primitive(PrimitiveType type);

// A unit box cut into cells along each of its axes (each at least 1), so that a long box bends
// smoothly under the world bend, which moves vertices only.
MeshData BuildBox(glm::ivec3 cells);

// "box", "sphere", "cylinder", "capsule", "plane", "quad", "cone", "wedge", "prism", "roundedbox",
// "torus", "rock"; false for any other name.
bool PrimitiveFromName(std::string_view name, PrimitiveType& out);
const char* PrimitiveName(PrimitiveType type);

}  // namespace platform
