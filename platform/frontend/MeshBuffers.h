// A triangle mesh on the CPU in the layout the GPU gets: what the front end uploads, and keeps for
// uploading again after a lost context. For every triangle (a, b, c), cross(b - a, c - a) points out.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshBuffers {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

struct MeshData;
// The render model's mesh in the GPU's layout; a normal missing from it reads as +y.
MeshBuffers ToMeshBuffers(const MeshData& mesh);

}  // namespace platform
