// The meshes uploaded to the GPU, each kept on the CPU too so that all of them can be uploaded again
// after the context is lost. Ids stay valid across that.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frontend/Gl.h"
#include "platform/frontend/MeshBuffers.h"
#include "platform/frontend/ViewCuller.h"

namespace platform {

using MeshId = uint32_t;  // 0: no mesh

class MeshStore {
  public:
    MeshStore() = default;
    ~MeshStore();
    MeshStore(const MeshStore&) = delete;
    MeshStore& operator=(const MeshStore&) = delete;

    MeshId Add(MeshBuffers data);
    void Replace(MeshId id, MeshBuffers data);
    void Remove(MeshId id);
    const MeshBuffers* Data(MeshId id) const;

    // Binds the mesh's vertex array; returns its index count, 0 for an unknown or empty mesh.
    GLsizei Bind(MeshId id);

    // The mesh's GL buffers, for drawing it through a vertex array of one's own.
    struct GpuBuffers {
        GLuint vertices = 0, indices = 0;
        GLsizei count = 0;  // 0: unknown, empty or not uploaded
    };
    GpuBuffers Buffers(MeshId id) const;
    // The sphere around all of its vertices; radius 0 for an unknown or empty mesh.
    BoundSphere Bound(MeshId id) const;
    // The box around all of its vertices, in the mesh's own space; empty (low > high) when unknown.
    struct Box {
        glm::vec3 low{1}, high{-1};
    };
    Box Bounds(MeshId id) const;

    // Uploads what is not on the GPU yet (lazily, so meshes can be added before there is a context).
    void CreateAll();
    void ReleaseAll(bool contextAlive);
    size_t Count() const;

  private:
    struct Entry {
        MeshBuffers data;
        BoundSphere bound;
        Box box;
        GLuint vao = 0, vbo = 0, ebo = 0;
        bool used = false;
    };
    void Upload(Entry& e);
    void Release(Entry& e, bool contextAlive);

    std::vector<Entry> entries_;  // index = id - 1
    std::vector<MeshId> free_;
    bool created_ = false;
};

}  // namespace platform
