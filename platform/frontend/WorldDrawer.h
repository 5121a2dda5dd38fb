// The 3D drawing layer: meshes with a world matrix and a colour, lit by one sun with ambient light,
// fogged toward the sky colour, bent by the world bend in the vertex shader, with planar shadows cast
// on the ground plane. Draws are collected between Begin and End and issued at End: what cannot show is
// dropped, and the rest goes out as one instanced draw per run of the same mesh.
#pragma once

#include <string>
#include <vector>

#include "platform/frontend/DrawView.h"
#include "platform/frontend/MeshStore.h"
#include "platform/frontend/ShaderProgram.h"
#include "platform/frontend/ViewCuller.h"

namespace platform {

class WorldDrawer {
  public:
    explicit WorldDrawer(MeshStore& meshes);

    bool Create(GlFlavour flavour, std::string& error);
    void Release(bool contextAlive);

    void Begin(const DrawView& view, int framebufferWidth, int framebufferHeight);
    // `unlit`: the colour as it is, without the sun or ambient light.
    void DrawMesh(MeshId mesh, const glm::mat4& world, Color color, bool castShadow = true,
                  bool unlit = false);
    void End();

    struct Stats {
        int draws = 0, shadowDraws = 0;  // meshes and shadows drawn
        int culled = 0, shadowsCulled = 0;
        int batches = 0;  // GL draw calls, shadows included
    };
    const Stats& LastStats() const { return stats_; }

  private:
    struct Item {
        MeshId mesh;
        bool castShadow;
        bool unlit;
        float depth;  // view-space distance, for ordering the translucent ones
        Color color;
        glm::mat4 world;
    };
    // What the vertex shader reads per instance.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normal;
        float color[4];
        float unlit;
    };
    struct Batch {
        MeshId mesh;
        bool mirrored;
        int first, count;  // into instances_
    };
    void Collect(const std::vector<Item>& items, bool shadowPass, const ViewCuller& culler,
                 std::vector<Batch>& batches);
    void DrawBatches(const std::vector<Batch>& batches);
    void UploadInstances();
    void SetViewUniforms(const ShaderProgram& program, glm::vec3 lightDirection);

    MeshStore& meshes_;
    ShaderProgram shader_, shadowShader_;
    GLuint vao_ = 0, instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    std::vector<Instance> instances_;
    std::vector<Batch> opaqueBatches_, shadowBatches_, translucentBatches_;
    DrawView view_;
    int width_ = 0, height_ = 0;
    std::vector<Item> opaque_, translucent_;
    Stats stats_;
    bool begun_ = false;
};

}  // namespace platform
