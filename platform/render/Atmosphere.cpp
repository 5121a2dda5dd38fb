#include "platform/render/Atmosphere.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"

namespace platform {

void Atmosphere::Apply() {
    Engine& engine = Object().GetEngine();
    if (!scene.empty() && engine.SceneName() != scene) return Restore();
    RenderSystem& render = engine.System<RenderSystem>();
    if (!dressed_) {
        // Saved once per dressing; a later save would capture this object's own ambient.
        ambientBefore_ = render.ambient;
        dressed_ = true;
    }
    render.ambient = ambient;
    Camera* camera = render.MainCamera();
    if (camera && camera != camera_.Get()) {
        camera->skyColor = skyColor;
        camera->fog = true;
        camera->fogColor = fogColor;
        camera->fogStart = fogStart;
        camera->fogEnd = fogEnd;
        camera_ = camera;
    }
    Light* sun = nullptr;
    for (Light* l : render.Lights())
        if (l->type == LightType::Directional) {
            sun = l;
            break;
        }
    if (sun && sun != sun_.Get()) {
        sun->color = sunColor;
        sun->intensity = sunIntensity;
        sun_ = sun;
    }
}

void Atmosphere::Restore() {
    if (!dressed_) return;
    Object().GetEngine().System<RenderSystem>().ambient = ambientBefore_;
    dressed_ = false;
    camera_ = nullptr;
    sun_ = nullptr;
}

void Atmosphere::Register() {
    TypeRegistry::Register<Atmosphere>("Atmosphere")
        .Field("skyColor", &Atmosphere::skyColor)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd)
        .Field("sunColor", &Atmosphere::sunColor)
        .Field("sunIntensity", &Atmosphere::sunIntensity)
        .Field("ambient", &Atmosphere::ambient)
        .Field("scene", &Atmosphere::scene);
}

}  // namespace platform
