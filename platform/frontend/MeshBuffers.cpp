/*
 * Joins separate positions and normals into interleaved vertices and copies only the triangles
 * whose indices all exist.
 */
#include "platform/frontend/MeshBuffers.h"

#include "platform/render/PrimitiveMesh.h"

namespace platform {

MeshBuffers ToMeshBuffers(const MeshData& mesh) {
    MeshBuffers out;
    out.vertices.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        out.vertices[i] = {mesh.positions[i], i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0)};
    out.indices.reserve(mesh.indices.size());
    // Steps by whole triangles, so leftover indices are dropped: 7 indices yield at most two
    // triangles. Vertices keep their numbering, so indices need no remapping.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < out.vertices.size() && mesh.indices[i + 1] < out.vertices.size() &&
            mesh.indices[i + 2] < out.vertices.size())
            out.indices.insert(out.indices.end(),
                               {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    return out;
}

}  // namespace platform
