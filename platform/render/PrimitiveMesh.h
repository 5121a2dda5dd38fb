// Built-in meshes the front end uploads once: positions, normals, texture coordinates and triangle
// indices, in unit sizes (box 1x1x1, sphere diameter 1, cylinder and capsule height 2 and diameter 1,
// plane 10x10 on xz facing +y, quad 1x1 on xy facing -z), centred on the origin.
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface. In this left-handed
// frame that is clockwise as seen from outside, so the front end sets clockwise front faces.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace platform {

enum class PrimitiveType { None = 0, Box, Sphere, Cylinder, Capsule, Plane, Quad };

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

// "box", "sphere", "cylinder", "capsule", "plane", "quad"; false for any other name.
bool PrimitiveFromName(std::string_view name, PrimitiveType& out);
const char* PrimitiveName(PrimitiveType type);

}  // namespace platform
