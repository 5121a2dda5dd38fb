/*
 * Owns the meshes by id and keeps their CPU data beside the GPU buffers, so the buffers can be
 * dropped and made again. An id is the entry's index plus one, which leaves 0 for "no mesh".
 * Before CreateAll() meshes are only stored; afterwards adding or replacing one uploads it
 * immediately. Lookups with an unknown or removed id return an empty result.
 */
#include "platform/frontend/MeshStore.h"

#include <cstddef>

namespace platform {
namespace {

MeshStore::Box BoxOf(const MeshBuffers& data) {
    if (data.vertices.empty()) return {};
    // Starts from the first vertex, since starting from zero would stretch the box to the origin.
    MeshStore::Box box{data.vertices[0].position, data.vertices[0].position};
    for (const MeshVertex& v : data.vertices) {
        box.low = glm::min(box.low, v.position);
        box.high = glm::max(box.high, v.position);
    }
    return box;
}

// Centred on the box, with the farthest vertex as radius: vertices at x = 0 and x = 2 alone give
// centre 1, radius 1. It encloses every vertex but need not be the smallest such sphere.
BoundSphere BoundOf(const MeshBuffers& data, const MeshStore::Box& box) {
    if (data.vertices.empty()) return {};
    BoundSphere b{(box.low + box.high) * 0.5f, 0};
    for (const MeshVertex& v : data.vertices)
        b.radius = glm::max(b.radius, glm::length(v.position - b.center));
    return b;
}

}  // namespace

MeshStore::~MeshStore() {
    ReleaseAll(true);
}

MeshId MeshStore::Add(MeshBuffers data) {
    MeshId id;
    // The id removed last is reused first, so an id kept after Remove() may later name a different
    // mesh.
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        entries_.emplace_back();
        id = MeshId(entries_.size());
    }
    Entry& e = entries_[id - 1];
    // The data moves in first because the box, the sphere and the upload all read it from the
    // entry.
    e.data = std::move(data);
    e.box = BoxOf(e.data);
    e.bound = BoundOf(e.data, e.box);
    e.used = true;
    if (created_) Upload(e);
    return id;
}

void MeshStore::Replace(MeshId id, MeshBuffers data) {
    if (id == 0 || id > entries_.size() || !entries_[id - 1].used) return;
    Entry& e = entries_[id - 1];
    // The old buffers go before the new data arrives; the id stays valid for its holders.
    Release(e, created_);
    e.data = std::move(data);
    e.box = BoxOf(e.data);
    e.bound = BoundOf(e.data, e.box);
    if (created_) Upload(e);
}

void MeshStore::Remove(MeshId id) {
    if (id == 0 || id > entries_.size() || !entries_[id - 1].used) return;
    Entry& e = entries_[id - 1];
    Release(e, created_);
    e = Entry{};
    free_.push_back(id);
}

const MeshBuffers* MeshStore::Data(MeshId id) const {
    if (id == 0 || id > entries_.size() || !entries_[id - 1].used) return nullptr;
    return &entries_[id - 1].data;
}

// Leaves the mesh's vertex array bound and returns the index count to draw; on 0 the binding is
// unchanged and there is nothing to draw.
GLsizei MeshStore::Bind(MeshId id) {
    if (id == 0 || id > entries_.size()) return 0;
    Entry& e = entries_[id - 1];
    if (!e.used || !e.vao) return 0;
    glBindVertexArray(e.vao);
    return GLsizei(e.data.indices.size());
}

MeshStore::GpuBuffers MeshStore::Buffers(MeshId id) const {
    if (id == 0 || id > entries_.size()) return {};
    const Entry& e = entries_[id - 1];
    if (!e.used || !e.vao) return {};
    return {e.vbo, e.ebo, GLsizei(e.data.indices.size())};
}

BoundSphere MeshStore::Bound(MeshId id) const {
    if (id == 0 || id > entries_.size() || !entries_[id - 1].used) return {};
    return entries_[id - 1].bound;
}

MeshStore::Box MeshStore::Bounds(MeshId id) const {
    if (id == 0 || id > entries_.size() || !entries_[id - 1].used) return {};
    return entries_[id - 1].box;
}

void MeshStore::CreateAll() {
    created_ = true;
    // Entries that already have a vertex array are skipped, so a repeated call uploads nothing
    // twice.
    for (Entry& e : entries_)
        if (e.used && !e.vao) Upload(e);
}

void MeshStore::ReleaseAll(bool contextAlive) {
    for (Entry& e : entries_)
        Release(e, contextAlive && created_);
    created_ = false;
}

size_t MeshStore::Count() const {
    return entries_.size() - free_.size();
}

void MeshStore::Upload(Entry& e) {
    // A mesh without indices gets no GL objects, which is why Bind() returns 0 for it.
    if (e.data.indices.empty()) return;
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ebo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(e.data.vertices.size() * sizeof(MeshVertex)),
                 e.data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound at this point.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(e.data.indices.size() * sizeof(uint32_t)),
                 e.data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
    glBindVertexArray(0);
}

void MeshStore::Release(Entry& e, bool contextAlive) {
    if (contextAlive && e.vao) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ebo);
    }
    // Cleared even when nothing was deleted, since a zero vertex array is what makes CreateAll()
    // upload again.
    e.vao = e.vbo = e.ebo = 0;
}

}  // namespace platform
