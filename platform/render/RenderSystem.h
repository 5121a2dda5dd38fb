// The render model of one engine: which cameras, lights, renderers and world bends are enabled on
// active objects (they sign in and out as they are enabled and disabled), and the frame's RenderScene
// for the front end.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/RenderScene.h"

namespace platform {

class Engine;
class WorldBend;

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(Engine& engine) : engine_(engine) {}

    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Light* light);
    void Remove(Light* light);
    void Add(MeshRenderer* renderer);
    void Remove(MeshRenderer* renderer);
    void Add(WorldBend* bend);
    void Remove(WorldBend* bend);

    const std::vector<Camera*>& Cameras() const { return cameras_; }  // in the order they were enabled
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    Camera* MainCamera() const;
    WorldBend* ActiveBend() const { return bends_.empty() ? nullptr : bends_.back(); }

    Color ambient{0.42f, 0.48f, 0.55f, 1};

    const RenderScene& Collect();
    const RenderScene& LastScene() const { return scene_; }
    Engine& GetEngine() const { return engine_; }

  private:
    Engine& engine_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<WorldBend*> bends_;
    RenderScene scene_;
};

}  // namespace platform
