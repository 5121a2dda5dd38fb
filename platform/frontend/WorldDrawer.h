// The 3D drawing layer: meshes with a world matrix and a colour, lit by one sun with ambient light,
// fogged toward the sky colour, bent by the world bend in the vertex shader, with planar shadows cast
// on the ground plane. Draws are collected between Begin and End and issued at End.
#pragma once

#include <string>
#include <vector>

#include "platform/frontend/DrawView.h"
#include "platform/frontend/MeshStore.h"
#include "platform/frontend/ShaderProgram.h"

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
        int draws = 0, shadowDraws = 0;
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
    void DrawItems(const std::vector<Item>& items, bool shadowPass);

    MeshStore& meshes_;
    ShaderProgram shader_;
    DrawView view_;
    int width_ = 0, height_ = 0;
    std::vector<Item> opaque_, translucent_;
    Stats stats_;
    bool begun_ = false;
};

}  // namespace platform
