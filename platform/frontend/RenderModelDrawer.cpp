#include "platform/frontend/RenderModelDrawer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

// The weights add up to 1, so white has a luminance of 1; green counts most, as it does to the
// eye.
float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

const Light* Sun(const RenderScene& scene) {
    for (const Light* l : scene.lights)
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace

Color RenderModelDrawer::ShadowColor(Color sun, float intensity, glm::vec3 direction, Color ambient) {
    const float facing = glm::length(direction) > 0 ? glm::max(0.0f, -glm::normalize(direction).y) : 0;
    const glm::vec3 left(ambient.r, ambient.g, ambient.b);
    const glm::vec3 lit = left + glm::vec3(sun.r, sun.g, sun.b) * glm::max(0.0f, intensity) * facing;
    glm::vec3 ratio(1);
    for (int i = 0; i < 3; ++i)
        if (lit[i] > 0) ratio[i] = glm::clamp(left[i] / lit[i], 0.0f, 1.0f);
    const float luminance = Luminance({ratio.x, ratio.y, ratio.z, 1});
    if (luminance < kShadowFloor)
        ratio = glm::mix(ratio, glm::vec3(1), (kShadowFloor - luminance) / (1 - luminance));
    return {ratio.x, ratio.y, ratio.z, 1};
}

DrawView RenderModelDrawer::ViewOf(const Camera& camera, const RenderScene& scene, float width,
                                   float height) {
    DrawView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix(width, height);
    view.clear = camera.clearMode == ClearMode::Sky || camera.clearMode == ClearMode::SolidColor;
    view.clearDepth = camera.clearMode != ClearMode::Nothing;
    view.clearColor = camera.clearMode == ClearMode::Sky ? camera.skyColor : camera.backgroundColor;
    view.fog = {camera.fog, camera.fogColor, camera.fogStart, camera.fogEnd};
    view.light.ambient = scene.ambient;
    if (const Light* sun = Sun(scene)) {
        view.light.direction = sun->Direction();
        view.light.color = sun->color;
        view.light.intensity = sun->intensity;
        view.light.shadows = sun->CastsShadows();
        view.light.shadowDistance =
            std::isfinite(sun->shadowDistance) ? glm::max(0.0f, sun->shadowDistance) : 0;
        view.light.shadowStrength = glm::clamp(sun->shadowStrength, 0.0f, 1.0f);
        view.light.shadowColor = ShadowColor(sun->color, sun->intensity, sun->Direction(), scene.ambient);
    } else {
        view.light.color = Color::Black();
        view.light.shadows = false;
    }
    view.bend = {scene.bend.enabled, scene.bend.sidewaysAmount, scene.bend.verticalAmount,
                 scene.bend.pivot.z};
    return view;
}

void RenderModelDrawer::Draw(Engine& engine, Graphics& graphics, const WindowMetrics& m) {
    const RenderScene& scene = engine.System<RenderSystem>().Collect();
    WorldDrawer& world = graphics.World();
    if (scene.cameras.empty()) {
        DrawView nothing;
        nothing.clearColor = Color::Black();
        world.Begin(nothing, m.pixelWidth, m.pixelHeight);
        world.End();
        return;
    }
    for (const Camera* camera : scene.cameras) {
        world.Begin(ViewOf(*camera, scene, float(m.pixelWidth), float(m.pixelHeight)), m.pixelWidth,
                    m.pixelHeight);
        for (const RenderItem& item : scene.items) {
            const MeshRenderer& r = *item.renderer;
            PrimitiveType type = r.Primitive();
            // Long boxes (the road, kerbs, verges) need vertices along their length to follow the bend.
            MeshId mesh = type == PrimitiveType::Box && scene.bend.enabled
                              ? graphics.CutBox(BendCells(item.world))
                              : graphics.Primitive(type);
            if (!mesh) {
                // insert reports true only for a name not yet in the set, so the warning names the
                // first object met with that mesh.
                if (unknownMeshes_.insert(r.MeshName()).second)
                    Log::Warning("no mesh named \"{}\" to draw (on {})", r.MeshName(), r.Object().Path());
                continue;
            }
            const auto& materials = r.DrawnMaterials();
            // The first material alone decides, by "Unlit" anywhere in its shader name; a renderer
            // without materials is drawn lit.
            bool unlit = !materials.empty() && materials[0]->Shader().find("Unlit") != std::string::npos;
            world.DrawMesh(mesh, item.world, r.GetColor(), r.castShadows, unlit);
        }
        world.End();
    }
}

}  // namespace platform
